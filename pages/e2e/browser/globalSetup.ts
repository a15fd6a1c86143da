import { fileURLToPath } from "node:url";
import type { TestProject } from "vitest/node";
import { servePages } from "./serve";

declare module "vitest" {
  export interface ProvidedContext {
    pagesUrl: string;
  }
}

export default async function setup(project: TestProject) {
  // DUZOV_PAGES_DIST serves another build (vite build --outDir …), so two builds can be tested side by side.
  const dist =
    process.env.DUZOV_PAGES_DIST || fileURLToPath(new URL("../../dist", import.meta.url));
  const server = await servePages(dist);
  project.provide("pagesUrl", server.url);
  return () => server.close();
}
