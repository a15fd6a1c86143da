// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  backupNow,
  getSettings,
  listBackups,
  rewriteOlderRows,
  saveSettings,
  storePassphrase,
} from "../store";
import { adoptDeviceId, fallbackPassphrase } from "../store/passphrase";
import { setRecordRows } from "../store/rowStore";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { faultyRows, type FaultyRows } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { maker } from "../frame/maker";
import { RestoreGate } from "./RestoreGate";

const MACHINE = "4c4c4544-0042-3610-8053-b7c04f4d3732";

let store: FreshStore;
let rows: FaultyRows;
beforeEach(() => {
  store = freshStore();
  rows = faultyRows(store.rows);
  setRecordRows(rows);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function gate(reloadPage = vi.fn()) {
  render(
    <RestoreGate reloadPage={reloadPage}>
      <p>the page</p>
    </RestoreGate>,
  );
  return reloadPage;
}

describe("a start on a usable database", () => {
  it("shows nothing until the old records are imported and the device settled, then the page", async () => {
    store.local.setItem("zq_ticket_settings", JSON.stringify({ header_title: "Fort Gate" }));
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const status = rows.status;
    rows.status = async () => (await held, status());
    gate();
    expect(document.body.textContent).toBe("");
    release();
    await screen.findByText("the page");
    expect((await getSettings()).header_title).toBe("Fort Gate");
    expect(storePassphrase()).not.toBe(fallbackPassphrase);
    expect(await store.rows.count("device")).toBe(1);
    // The start goes on sealing older rows in the background; it ends here, not in the next test.
    expect(await rewriteOlderRows()).toMatchObject({ finished: true });
  });
});

describe("a start on a damaged database", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(MACHINE);
  });
  afterEach(() => host.uninstall());

  function damaged(reason = "file is not a database") {
    rows.status = async () => ({ state: "damaged", file: "/data/zuvo-records.db", reason });
  }

  /** A good backup of earlier records, made under this machine's passphrase. */
  async function goodBackup(): Promise<string> {
    adoptDeviceId(MACHINE);
    await saveSettings({ header_title: "From the backup" });
    const name = (await backupNow())!;
    adoptDeviceId("");
    rows.batches.length = 0;
    host.calls.length = 0;
    return name;
  }

  it("names the file and the reason, offers the newest good backup, and writes nothing", async () => {
    const name = await goodBackup();
    damaged();
    const reload = gate();
    await screen.findByRole("heading", { name: "The record database could not be opened" });
    const notice = screen.getByRole("alertdialog");
    expect(notice.textContent).toContain("/data/zuvo-records.db");
    expect(notice.textContent).toContain("Reason: file is not a database");
    expect(screen.queryByText("the page")).toBeNull();
    expect(rows.batches).toEqual([]);
    expect(host.callsOf("restore_backup_file")).toEqual([]);
    expect(reload).not.toHaveBeenCalled();

    const [newest] = await listBackups();
    fireEvent.click(screen.getByRole("button", { name: `Restore backup of ${newest!.label}` }));
    await vi.waitFor(() => expect(reload).toHaveBeenCalledOnce());
    expect(host.callsOf("restore_backup_file")).toEqual([
      {
        command: "restore_backup_file",
        args: {
          filename: name,
          kinds:
            "settings,credentials,transaction,day_total,ticket_void,reprint,day_close,day_reopen,commission,expense",
        },
      },
    ]);
  });

  it("says whom to call when no backup can replace it", async () => {
    damaged();
    gate();
    await screen.findByRole("heading", { name: "The record database could not be opened" });
    expect(screen.queryByRole("button")).toBeNull();
    expect(screen.getByRole("alertdialog").textContent).toContain(
      `No backup that can replace it was found. Do not issue tickets now: call the administrator, or the helpline ${maker.helplineText}.`,
    );
  });

  it("shows why a restore failed and stays", async () => {
    await goodBackup();
    damaged();
    const reload = gate();
    const restore = await screen.findByRole("button", { name: /^Restore backup of / });
    host.failing.set(
      "restore_backup_file",
      "cannot move /data/zuvo-records.db aside: Permission denied",
    );
    fireEvent.click(restore);
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("Permission denied");
    expect(reload).not.toHaveBeenCalled();
    expect((restore as HTMLButtonElement).disabled).toBe(false);
  });

  it("counts a status the host cannot give as damaged", async () => {
    rows.status = () => Promise.reject(new Error("record_status: the database thread stopped"));
    gate();
    await screen.findByText("Reason: record_status: the database thread stopped");
    expect(rows.batches).toEqual([]);
  });
});
