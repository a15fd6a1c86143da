// The real host's command table behind a pipe: the test tool duzov-command-pipe runs
// each command line through the host's own dispatcher over a temporary executable
// folder, so the pages' tests reach its SQLite database without a window.

import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

export const commandPipePath =
  process.env.DUZOV_COMMAND_PIPE ||
  fileURLToPath(new URL("../../../build/duzov-command-pipe", import.meta.url));

export interface CommandPipe {
  /** The folder the host takes for its executable's: paths.json and data/ live there. */
  exeDir: string;
  /** Like the host bridge's invoke: resolves with the value, rejects with the error text. */
  invoke: (command: string, args?: Record<string, string>) => Promise<unknown>;
  /** Ends the tool; removes the folder unless it was given. */
  close: () => Promise<void>;
}

interface Waiting {
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

/** Starts the tool over `exeDir`, or over a new temporary folder. */
export async function startCommandPipe(exeDir?: string): Promise<CommandPipe> {
  if (!existsSync(commandPipePath))
    throw new Error(
      `The host's test tool ${commandPipePath} is missing: build the host first (make host), ` +
        "or set DUZOV_COMMAND_PIPE to a built duzov-command-pipe.",
    );
  const folder = exeDir ?? (await mkdtemp(join(tmpdir(), "duzov-rows-")));
  // The host must find nothing of this machine's own folders.
  const env = { ...process.env, HOME: folder, XDG_DATA_HOME: folder, XDG_CONFIG_HOME: folder };
  const child = spawn(commandPipePath, ["--exe-dir", folder], { env, stdio: "pipe" });
  const waiting: Waiting[] = [];
  let stderr = "";
  let ended: Error | undefined;

  const exited = new Promise<void>((resolve) => child.once("close", () => resolve()));
  const end = (error: Error) => {
    ended ??= error;
    for (const entry of waiting.splice(0)) entry.reject(ended);
  };
  child.stderr.setEncoding("utf8").on("data", (text: string) => (stderr += text));
  child.once("error", (error) => end(new Error(`${commandPipePath} failed: ${error.message}`)));
  child.once("close", (code, signal) =>
    end(new Error(`${commandPipePath} ended (${signal ?? `code ${code}`}): ${stderr.trim()}`)),
  );

  createInterface({ input: child.stdout, crlfDelay: Infinity }).on("line", (line) => {
    const entry = waiting.shift();
    if (!entry) return end(new Error(`${commandPipePath} answered unasked: ${line}`));
    let reply: { ok?: unknown; value?: unknown; error?: unknown };
    try {
      const parsed: unknown = JSON.parse(line);
      reply = typeof parsed === "object" && parsed !== null ? parsed : {};
    } catch {
      return entry.reject(
        new Error(`${commandPipePath} answered a line that is not JSON: ${line}`),
      );
    }
    if (reply.ok === true) entry.resolve(reply.value ?? null);
    else entry.reject(typeof reply.error === "string" ? reply.error : JSON.stringify(reply));
  });

  return {
    exeDir: folder,
    invoke(command, args = {}) {
      if (ended) return Promise.reject(ended);
      return new Promise((resolve, reject) => {
        waiting.push({ resolve, reject });
        child.stdin.write(`${JSON.stringify({ command, args })}\n`);
      });
    },
    async close() {
      child.stdin.end();
      await exited;
      if (exeDir === undefined) await rm(folder, { recursive: true, force: true });
    },
  };
}
