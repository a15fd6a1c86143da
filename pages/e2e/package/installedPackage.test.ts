// The Debian package as a person meets it: the .deb that `make package` built, checked by
// lintian and by the desktop's own checkers, installed with apt-get, started from its menu
// entry's Exec line by an ordinary user under Xvfb, used for one sale, then removed with the
// user's data still in place. It installs into the machine, so it runs as root (as CI does)
// and makes its own user.

import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, statSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { start, waitUntil, type SystemUser, type WindowApp } from "../window/harness";
import { repoRoot } from "../window/processes";
import { PrintedTickets } from "../window/printedTickets";
import { desktopEntryCommand, pngSize } from "./packageFiles";

const packageName = "zuvo-duzov";
const appId = "com.zuvo.duzov";
const userName = "duzov-package-test";
const iconSizes = [16, 22, 24, 32, 48, 64, 128, 256, 512];
const screenshots = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));
const STORAGE_DIALOG = '[role="dialog"][aria-labelledby="storage-title"]';

/** The package to test: DUZOV_PACKAGE, else the one `make package` left in build/package. */
function packageFile(): string {
  if (process.env.DUZOV_PACKAGE) return process.env.DUZOV_PACKAGE;
  const folder = join(repoRoot, "build", "package");
  const debs = existsSync(folder)
    ? readdirSync(folder).filter((name) => /^zuvo-duzov_.+_amd64\.deb$/.test(name))
    : [];
  if (debs.length !== 1) {
    throw new Error(
      `${folder} holds ${debs.length} zuvo-duzov packages; build exactly one with "make package"`,
    );
  }
  return join(folder, debs[0] ?? "");
}

/** Runs a command that must succeed and gives what it wrote; a failure carries its output. */
function run(command: string, args: string[], options: { cwd?: string } = {}): string {
  const result = spawnSync(command, args, {
    ...options,
    env: { ...process.env, DEBIAN_FRONTEND: "noninteractive" },
    encoding: "utf8",
    maxBuffer: 64 * 1024 * 1024,
  });
  const output = `${result.stdout}${result.stderr}`;
  if (result.error) throw result.error;
  if (result.status !== 0) {
    throw new Error(`${command} ${args.join(" ")} ended with ${result.status}:\n${output}`);
  }
  return output;
}

function installed(): boolean {
  const status = spawnSync("dpkg-query", ["-W", "-f=${Status}", packageName], { encoding: "utf8" });
  return status.status === 0 && status.stdout.includes("install ok installed");
}

function removeUser(): void {
  if (spawnSync("id", ["-u", userName]).status === 0) run("userdel", ["--remove", userName]);
}

/** A fresh ordinary user with a home of its own, as a person at the counter would have. */
function makeUser(): SystemUser {
  removeUser();
  run("useradd", ["--create-home", "--user-group", "--shell", "/bin/sh", userName]);
  const id = (flag: string) => Number(execFileSync("id", [flag, userName]).toString().trim());
  const home = execFileSync("getent", ["passwd", userName]).toString().split(":")[5] ?? "";
  return { name: userName, uid: id("-u"), gid: id("-g"), home };
}

let deb = "";
let user: SystemUser | undefined;
let app: WindowApp | undefined;
let unpacked = "";

beforeAll(() => {
  if (process.getuid?.() !== 0) {
    throw new Error("the package test installs a package and makes a user: run it as root");
  }
  deb = packageFile();
  unpacked = mkdtempSync(join(tmpdir(), "duzov-package-"));
  run("dpkg-deb", ["-x", deb, unpacked]);
});

afterAll(async () => {
  await app?.stop();
  if (installed()) run("apt-get", ["remove", "-y", packageName]);
  removeUser();
  if (unpacked) await rm(unpacked, { recursive: true, force: true });
});

describe("the Debian package", () => {
  test("lintian finds no error, and no warning that is neither fixed nor overridden", () => {
    const result = spawnSync(
      "lintian",
      ["--fail-on", "error,warning", "--display-info", "--show-overrides", deb],
      { encoding: "utf8", maxBuffer: 64 * 1024 * 1024 },
    );
    const report = `${result.stdout}${result.stderr}`;
    console.log(`lintian ${basename(deb)}:\n${report || "(nothing to report)"}`);
    expect(report).not.toMatch(/^E: /m);
    expect(report).not.toMatch(/^W: /m);
    expect(result.status).toBe(0);
  });

  test("its menu entry and AppStream metadata pass the desktop's own checkers", () => {
    const entry = join(unpacked, "usr/share/applications", `${appId}.desktop`);
    const metainfo = join(unpacked, "usr/share/metainfo", `${appId}.metainfo.xml`);
    run("desktop-file-validate", [entry]);
    run("appstreamcli", ["validate", "--no-net", metainfo]);
    expect(readFileSync(entry, "utf8")).toMatch(
      new RegExp(`^Icon=${appId.replace(/\./g, "\\.")}$`, "m"),
    );
    expect(readFileSync(metainfo, "utf8")).toContain(
      `<launchable type="desktop-id">${appId}.desktop</launchable>`,
    );
  });

  test("its icons are in the hicolor theme at each size they claim, and scalable", () => {
    const theme = join(unpacked, "usr/share/icons/hicolor");
    for (const size of iconSizes) {
      const png = readFileSync(join(theme, `${size}x${size}`, "apps", `${appId}.png`));
      expect(pngSize(png), `${size}x${size}`).toEqual({ width: size, height: size });
    }
    expect(readFileSync(join(theme, "scalable/apps", `${appId}.svg`), "utf8")).toContain("<svg");
  });

  test("apt-get installs it with its menu entry, its icons in the theme and its manual", () => {
    if (installed()) run("apt-get", ["remove", "-y", packageName]);
    run("apt-get", ["install", "-y", `./${basename(deb)}`], { cwd: dirname(deb) });
    expect(installed()).toBe(true);
    expect(statSync("/usr/bin/zuvo-duzov").mode & 0o111).toBe(0o111);
    expect(existsSync(`/usr/share/applications/${appId}.desktop`)).toBe(true);
    // The desktop finds the icon through the theme's cache, which the install brings up to date.
    const cache = readFileSync("/usr/share/icons/hicolor/icon-theme.cache");
    expect(cache.includes(Buffer.from(appId))).toBe(true);
    expect(run("man", ["-w", packageName]).trim()).toBe("/usr/share/man/man1/zuvo-duzov.1.gz");
  });

  test("started from its menu entry by an ordinary user, the first start offers the user's XDG folder", async () => {
    user = makeUser();
    const command = desktopEntryCommand(
      readFileSync(`/usr/share/applications/${appId}.desktop`, "utf8"),
    );
    app = await start({ installed: { ...command, user } });
    expect(app.pid()).toBeDefined();
    const uid = statSync(`/proc/${app.pid() ?? 0}`).uid;
    expect(uid).toBe(user.uid);

    const dataFolder = join(user.home, ".local/share/zuvo-duzov");
    await app.waitForElement(STORAGE_DIALOG);
    const fields = await app.executeScript<string[]>(
      `return [...document.querySelectorAll(".storage-field input")].map((f) => f.value);`,
    );
    expect(fields).toEqual([dataFolder, join(dataFolder, "backups")]);
    mkdirSync(screenshots, { recursive: true });
    await waitUntil(
      "the dialog to be painted",
      async () => ((await app?.screenshot())?.length ?? 0) > 20_000,
    );
    await app.screenshotScreen(join(screenshots, "package-first-run.png"));

    await app.click(await app.waitForElement(".storage-actions button:first-child"));
    await waitUntil(
      "the dialog to close",
      async () => (await app?.findElements(STORAGE_DIALOG))?.length === 0,
    );
    expect(existsSync(join(user.home, ".config/zuvo-duzov/paths.json"))).toBe(true);
    expect(
      readdirSync("/usr/bin").filter((name) => /^(data|paths\.json|printers\.json)$/.test(name)),
    ).toEqual([]);
  });

  test("one ticket sells, prints and is recorded in the user's data folder", async () => {
    if (!app || !user) throw new Error("the program did not start");
    const running = app;
    const printed = new PrintedTickets(running);
    printed.clear();
    const button = (label: string) => running.waitForElement(`button[aria-label="${label}"]`);
    await running.click(await button("Increase Members count"));
    await running.click(await button("Generate and print ticket for 1 person"));
    await running.click(
      await running.waitForElement('button[aria-label^="Confirm and print ticket"]'),
    );
    const number = await running.text(await running.waitForElement(".success-number"));
    expect(number).toMatch(/^\d{8}-ZUVO-001$/);
    let onPaper: string | undefined;
    await waitUntil("the ticket to come out of the printer", () => {
      onPaper ??= printed.take();
      return onPaper !== undefined;
    });
    expect(onPaper).toBe(number);

    const dataFolder = join(user.home, ".local/share/zuvo-duzov");
    expect(statSync(join(dataFolder, "morvane-records.db")).uid).toBe(user.uid);
    expect(existsSync(join(dataFolder, ".device-id"))).toBe(true);
  });

  test("apt-get remove takes the program and leaves the user's data as it was", async () => {
    if (!app || !user) throw new Error("the program did not start");
    await app.stop();
    app = undefined;
    const kept = [
      ".local/share/zuvo-duzov/morvane-records.db",
      ".local/share/zuvo-duzov/.device-id",
      ".config/zuvo-duzov/paths.json",
      ".config/zuvo-duzov/printers.json",
    ].map((file) => join(user?.home ?? "", file));
    const before = kept.map((file) => readFileSync(file));

    run("apt-get", ["remove", "-y", packageName]);
    expect(installed()).toBe(false);
    expect(existsSync("/usr/bin/zuvo-duzov")).toBe(false);
    expect(existsSync(`/usr/share/applications/${appId}.desktop`)).toBe(false);
    expect(kept.map((file) => readFileSync(file))).toEqual(before);
  });
});
