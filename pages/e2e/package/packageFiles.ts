// What the package test reads in the package's files: the command of a desktop entry's Exec
// line and the size of a PNG image.

import { accessSync, constants } from "node:fs";
import { join } from "node:path";

/**
 * The program and arguments that a desktop would start for the entry's Exec line: the line's
 * quoted and plain words (the Desktop Entry rules), without the field codes that stand for
 * files or URLs (none is passed), the program looked up in PATH when it has no folder.
 */
export function desktopEntryCommand(
  entry: string,
  path = process.env.PATH ?? "/usr/bin:/bin",
): { executable: string; args: string[] } {
  const section = entry.split(/^\[/m).find((part) => part.startsWith("Desktop Entry]")) ?? "";
  const exec = /^Exec=(.*)$/m.exec(section)?.[1];
  if (exec === undefined) throw new Error("the desktop entry has no Exec line");
  const words: string[] = [];
  for (const match of exec.matchAll(/"((?:[^"\\]|\\.)*)"|(\S+)/g)) {
    const quoted = match[1];
    words.push(quoted !== undefined ? quoted.replace(/\\(.)/g, "$1") : (match[2] ?? ""));
  }
  const args = words
    .filter((word) => !/^%[fFuUdDnNickvm]$/.test(word))
    .map((w) => w.replace(/%%/g, "%"));
  const program = args.shift();
  if (!program) throw new Error(`the Exec line names no program: ${exec}`);
  if (program.includes("/")) return { executable: program, args };
  for (const folder of path.split(":").filter(Boolean)) {
    const candidate = join(folder, program);
    try {
      accessSync(candidate, constants.X_OK);
      return { executable: candidate, args };
    } catch {
      // not in this folder
    }
  }
  throw new Error(`the Exec line's program ${program} is in no folder of PATH (${path})`);
}

/** The width and height in a PNG's header. */
export function pngSize(png: Buffer): { width: number; height: number } {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (
    png.length < 24 ||
    !png.subarray(0, 8).equals(signature) ||
    png.toString("ascii", 12, 16) !== "IHDR"
  ) {
    throw new Error("not a PNG image");
  }
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}
