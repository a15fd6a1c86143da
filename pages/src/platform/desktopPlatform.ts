// The pages inside the desktop host: every capability through the host's commands.

import { bytesToBase64 } from "../store/base64";
import { createHostRows } from "../store/hostRows";
import { seedFileText } from "../store/seedSnapshots";
import { hostCommands } from "./hostCommands";
import { hostDataKeys } from "./hostDataKeys";
import { prepareTicketOnHost, printPageOnHost, printTicketOnHost } from "./hostPrint";
import { hostSalesDocuments } from "./hostSalesDocument";
import { hostVenue } from "./hostVenue";
import type { BackupShelf, Platform, ShelvedBackup, StorageFolders } from "./platform";

/** The leading decimal integer of the text, as the name carries it; 0 when there is none. */
function momentOf(text: string): number {
  const millis = Number.parseInt(text, 10);
  return Number.isNaN(millis) ? 0 : millis;
}

/**
 * The backup folder: consistent copies of the record database made by the host
 * ("backup_" + ms + ".bak"); the backup documents of older versions still list and restore.
 */
const backupFolder: BackupShelf = {
  make: (_document, keep) =>
    keep === undefined
      ? hostCommands.record_backup()
      : hostCommands.record_backup_keeping({ keep }),

  async list() {
    const names = await hostCommands.list_backup_files();
    return names.map((key) => ({
      key,
      millis: momentOf(key.replace("backup_", "").replace(".bak", "")),
    }));
  },

  async open(filename, probeKinds): Promise<ShelvedBackup> {
    const check = await hostCommands.check_backup_file({ filename, probeKinds });
    if (check.format === "document") {
      return {
        form: "document",
        atHand: false,
        text: () => hostCommands.load_backup_file({ filename }),
      };
    }
    return {
      form: "database",
      probe: check.probe,
      restore: async (kinds) => {
        await hostCommands.restore_backup_file({ filename, kinds });
      },
      countRows: (kind) => hostCommands.count_backup_rows({ filename, kind }),
    };
  },

  async remove(filename) {
    await hostCommands.delete_backup_file({ filename });
  },
};

const folders: StorageFolders = {
  chosen: () => hostCommands.paths_configured(),
  read: () => hostCommands.get_data_paths(),
  pick: () => hostCommands.pick_folder(),
  takeDefaults: async () => {
    await hostCommands.accept_default_paths();
  },
  save: async ({ dbDir, backupDir }) => {
    await hostCommands.set_data_paths({ dbDir, backupDir });
  },
  moveDatabase: ({ dbDir, backupDir }, existing) =>
    hostCommands.set_database_folder({ dbDir, backupDir, existing }),
};

export function createDesktopPlatform(): Platform {
  return {
    rows: createHostRows(),
    machineId: () => hostCommands.get_machine_id(),
    seedSnapshot: async () => seedFileText(await hostCommands.load_db()),
    backups: backupFolder,
    printing: {
      ticket: printTicketOnHost,
      prepareTicket: prepareTicketOnHost,
      daySummary: printPageOnHost,
      printers: {
        chosen: (kind) => hostCommands.get_printer({ kind }),
        choose: (kind) => hostCommands.choose_printer({ kind }),
      },
    },
    async saveFile(bytes, file, download) {
      try {
        await hostCommands.save_report_file({
          defaultName: file.name,
          dataB64: bytesToBase64(bytes),
          filterName: file.filterName,
          filterExt: file.extension,
        });
      } catch (error) {
        console.error("save_report_file failed, falling back to browser download:", error);
        await download();
      }
    },
    async savePlannedDocument(plan, file, download) {
      try {
        await hostCommands.save_report_document({
          defaultName: file.name,
          plan: JSON.stringify(plan),
        });
      } catch (error) {
        // A document in the standard font, its names as "?", still beats no document at all.
        console.error("save_report_document failed, falling back to the pages' layout:", error);
        await download();
      }
    },
    salesDocuments: hostSalesDocuments,
    folders,
    dataKeys: hostDataKeys,
    venue: hostVenue,
  };
}
