// A PostgreSQL server of the window tests' own, as the host's tests start theirs
// (host/tests/postgres_server.hpp): initdb in a temporary folder, pg_ctl on a free port of
// 127.0.0.1 with password authentication, stopped and deleted at the end. PostgreSQL refuses to
// run as root, so under root (as in CI) its programs run as the user "nobody", who is given the
// folder; under any other user they run as that user.

import { execFileSync } from "node:child_process";
import { chmodSync, chownSync, existsSync, mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { rm, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

const POSTGRES_ROOT = "/usr/lib/postgresql";

/** What a counter types into Admin → Counters to reach the server. */
export interface VenueLogin {
  host: string;
  port: string;
  database: string;
  user: string;
  password: string;
}

/** The newest server version Debian's postgresql installed: its programs' folder. */
function binaries(): string {
  const versions = existsSync(POSTGRES_ROOT)
    ? readdirSync(POSTGRES_ROOT).filter((v) => existsSync(join(POSTGRES_ROOT, v, "bin", "initdb")))
    : [];
  if (versions.length === 0) {
    throw new Error(
      `no PostgreSQL server in ${POSTGRES_ROOT}: run scripts/setup.sh as root (it installs Debian's postgresql)`,
    );
  }
  versions.sort((a, b) => Number(a) - Number(b));
  return join(POSTGRES_ROOT, versions.at(-1)!, "bin");
}

/** A port the kernel has just given out and let go. */
function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const address = probe.address();
      probe.close(() =>
        typeof address === "object" && address
          ? resolve(address.port)
          : reject(new Error("no port")),
      );
    });
  });
}

const asRoot = () => process.getuid?.() === 0;

/** The uid and gid of "nobody", read from the account file. */
function nobody(): { uid: number; gid: number } {
  const line = readFileSync("/etc/passwd", "utf8")
    .split("\n")
    .find((entry) => entry.startsWith("nobody:"));
  const [, , uid, gid] = line?.split(":") ?? [];
  if (uid === undefined || gid === undefined)
    throw new Error('no user "nobody" to run PostgreSQL as');
  return { uid: Number(uid), gid: Number(gid) };
}

export class PostgresServer {
  static readonly user = "duzov";
  static readonly password = "venue-window-password";

  private running = false;

  private constructor(
    private readonly folder: string,
    private readonly bin: string,
    readonly port: number,
  ) {}

  /** A running server with an empty database `database`; an error carries the server's log. */
  static async start(database = "venue"): Promise<PostgresServer> {
    const folder = mkdtempSync(join(tmpdir(), "duzov-postgres-"));
    const server = new PostgresServer(folder, binaries(), await freePort());
    try {
      await writeFile(join(folder, "password"), `${PostgresServer.password}\n`);
      if (asRoot()) {
        const { uid, gid } = nobody();
        chmodSync(folder, 0o700);
        for (const path of [folder, join(folder, "password")]) chownSync(path, uid, gid);
      }
      server.tool("initdb", [
        "-D",
        server.cluster,
        "-U",
        PostgresServer.user,
        `--pwfile=${join(folder, "password")}`,
        "--auth=scram-sha-256",
        "--encoding=UTF8",
        "--locale=C.UTF-8",
        "--no-sync",
        "--no-instructions",
      ]);
      const options =
        `-p ${server.port} -c listen_addresses=127.0.0.1 -c unix_socket_directories='' ` +
        "-c fsync=off -c full_page_writes=off";
      server.tool("pg_ctl", [
        "start",
        "-w",
        "-t",
        "120",
        "-D",
        server.cluster,
        "-l",
        server.logFile,
        "-o",
        options,
      ]);
      server.running = true;
      server.tool(
        "createdb",
        ["-h", "127.0.0.1", "-p", String(server.port), "-U", PostgresServer.user, database],
        {
          PGPASSWORD: PostgresServer.password,
        },
      );
    } catch (error) {
      await server.stop();
      throw error;
    }
    return server;
  }

  private get cluster(): string {
    return join(this.folder, "cluster");
  }

  private get logFile(): string {
    return join(this.folder, "server.log");
  }

  /** Runs one of the server's programs, as "nobody" under root; a failure names it with its output. */
  private tool(name: string, args: string[], env: NodeJS.ProcessEnv = {}): void {
    const program = join(this.bin, name);
    const [command, commandArgs] = asRoot()
      ? [
          "runuser",
          [
            "-u",
            "nobody",
            "--",
            "env",
            ...Object.entries(env).map(([k, v]) => `${k}=${v}`),
            program,
            ...args,
          ],
        ]
      : [program, args];
    try {
      execFileSync(command, commandArgs, {
        cwd: this.folder,
        env: { ...process.env, ...env },
        stdio: ["ignore", "pipe", "pipe"],
        timeout: 180_000,
      });
    } catch (error) {
      const output = error as { stdout?: Buffer; stderr?: Buffer };
      throw new Error(
        `${name} failed (${String(error)}):\n${String(output.stdout ?? "")}${String(output.stderr ?? "")}\n${this.log()}`,
      );
    }
  }

  /** The login of the database `database`, as a counter types it. */
  login(database = "venue"): VenueLogin {
    return {
      host: "127.0.0.1",
      port: String(this.port),
      database,
      user: PostgresServer.user,
      password: PostgresServer.password,
    };
  }

  log(): string {
    return existsSync(this.logFile) ? readFileSync(this.logFile, "utf8") : "";
  }

  /** Stops the server at once (its sessions end) and deletes its folder. */
  async stop(): Promise<void> {
    if (this.running) {
      this.running = false;
      try {
        this.tool("pg_ctl", ["stop", "-w", "-m", "immediate", "-D", this.cluster]);
      } catch (error) {
        console.warn(`the test's PostgreSQL did not stop: ${String(error)}`);
      }
    }
    await rm(this.folder, { recursive: true, force: true, maxRetries: 5 });
  }
}
