import { fileURLToPath } from "node:url";
import type { TestProject } from "vitest/node";
import { servePages } from "./serve";

declare module "vitest" {
  export interface ProvidedContext {
    pagesUrl: string;
  }
}

export default async function setup(project: TestProject) {
  const server = await servePages(fileURLToPath(new URL("../../dist", import.meta.url)));
  project.provide("pagesUrl", server.url);
  return () => server.close();
}
