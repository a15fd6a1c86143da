// The pages in a plain browser: records and backups in the browser's own databases, printing
// through its print dialog, files as downloads, no folders to choose.

import {
  browserBackupKeys,
  deleteBrowserBackup,
  momentOfBackupKey,
  putBrowserBackup,
  readBrowserBackup,
} from "../store/browserBackups";
import { createBrowserRows } from "../store/browserRows";
import { browserSnapshotText } from "../store/seedSnapshots";
import { browserDataKeys } from "./browserDataKey";
import { browserVenue } from "./browserVenue";
import type { BackupShelf, Platform } from "./platform";
import { printTicketDocument } from "./printTicket";

/** Backup documents in the browser's backup database, pruned by the host's rule. */
const browserShelf: BackupShelf = {
  async make(document, keep) {
    const now = new Date();
    return putBrowserBackup(now, await document(now), keep);
  },
  async list() {
    return (await browserBackupKeys()).map((key) => ({ key, millis: momentOfBackupKey(key) }));
  },
  open: (key) =>
    Promise.resolve({ form: "document", atHand: true, text: () => readBrowserBackup(key) }),
  remove: deleteBrowserBackup,
};

export function createBrowserPlatform(): Platform {
  return {
    rows: createBrowserRows(),
    // A browser has no identifier of its own to give; the device row keeps a random one.
    machineId: () => Promise.resolve(""),
    seedSnapshot: browserSnapshotText,
    backups: browserShelf,
    printing: {
      ticket(html) {
        printTicketDocument(html);
        return Promise.resolve({ kind: "browserDialog" });
      },
      // The browser's print dialog lays the ticket out itself, when it opens.
      prepareTicket() {},
      daySummary() {
        window.print();
        return Promise.resolve({ kind: "browserDialog" });
      },
      printers: null,
    },
    async saveFile(_bytes, _file, download) {
      await download();
    },
    async savePlannedDocument(_plan, _file, download) {
      await download();
    },
    folders: null,
    dataKeys: browserDataKeys,
    venue: browserVenue,
  };
}
