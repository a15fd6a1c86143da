// The Counters tab in a plain browser: a browser reaches no venue server, says so, and keeps
// numbering its tickets as a counter alone.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { firstSignIn, issueMembersTicket, openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

describe("the Counters tab in a plain browser", () => {
  it("says a venue server is reached by the desktop program, and offers no venue forms", async () => {
    const { page, context, errors } = await open(1280, 900);
    await firstSignIn(page, base);
    await openTab(page, "Counters");
    const panel = page.getByRole("tabpanel", { name: "Counters" });
    await panel
      .getByText(
        "A venue server is reached by the desktop program; this browser keeps its records to itself.",
      )
      .waitFor();
    expect(await panel.getByRole("button").count()).toBe(0);
    expect(await panel.getByRole("textbox").count()).toBe(0);
    mkdirSync(folder, { recursive: true });
    await page.screenshot({ path: `${folder}admin-counters.png`, animations: "disabled" });

    await page.getByRole("link", { name: "Counter" }).click();
    expect(await issueMembersTicket(page, 1)).toMatch(/^\d{8}-ZUVO-001$/);
    expect(await page.getByText(/^Venue server:/).count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });
});
