// A tiny static server for the built pages on loopback, with the history fallback
// that client-side routes need: unknown paths without a file extension get index.html.
// Every answer carries the desktop host's content security policy.

import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { extname, join, normalize, resolve } from "node:path";

const types: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
};

/** The desktop host's policy, so that the browser tests catch what the window would refuse. */
export const HOST_POLICY =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; " +
  "img-src 'self' data: blob: https:; font-src 'self' data:";

export interface PagesServer {
  url: string;
  close(): Promise<void>;
}

async function isFile(path: string): Promise<boolean> {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

/** Answers one request with a file of the pages, or index.html for a client-side route. */
async function answer(base: string, request: IncomingMessage, response: ServerResponse) {
  const path = decodeURIComponent(new URL(request.url ?? "/", "http://x").pathname);
  let file = normalize(join(base, path));
  if (!file.startsWith(base)) {
    response.writeHead(403).end();
    return;
  }
  if (!(await isFile(file))) {
    if (extname(path) !== "") {
      response.writeHead(404).end();
      return;
    }
    file = join(base, "index.html");
  }
  response.writeHead(200, {
    "content-type": types[extname(file)] ?? "application/octet-stream",
    "cache-control": "no-store",
    "content-security-policy": HOST_POLICY,
  });
  createReadStream(file)
    .on("error", () => response.destroy())
    .pipe(response);
}

export async function servePages(root: string): Promise<PagesServer> {
  const base = resolve(root);
  if (!(await isFile(join(base, "index.html")))) {
    throw new Error(`No built pages in ${base}: run "npm run build" in pages/ first.`);
  }
  const server: Server = createServer((request, response) => {
    // A request it cannot answer (a malformed address, say) is dropped, not left as an
    // unhandled rejection in the test process.
    answer(base, request, response).catch(() => response.destroy());
  });
  await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((done) => server.close(() => done())),
  };
}
