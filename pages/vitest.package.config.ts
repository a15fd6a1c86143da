import { defineConfig } from "vitest/config";

// The Debian package installed and run as a user would (make package-test): it installs into
// this machine and makes a user there, so it runs as root and never beside other tests.
export default defineConfig({
  test: {
    include: ["e2e/package/**/*.test.ts"],
    environment: "node",
    testTimeout: 180_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
