import { describe, expect, it } from "vitest";
import { usePagesBrowser } from "./fixture";
import { printCalls, watchPrinting } from "./printWatch";

const { base, open } = usePagesBrowser();

describe("printing a ticket", () => {
  it("prints through one hidden 2-inch frame, replaced by the next ticket and removed after printing", async () => {
    const { page, context, errors } = await open();
    await watchPrinting(context);
    await page.goto(base + "/");
    const frames = page.locator("#__ticket_print_frame__");

    for (const persons of [1, 2]) {
      for (let i = 0; i < persons; i++) {
        await page.getByRole("button", { name: "Increase Members count" }).click();
      }
      await page.getByRole("button", { name: /^Generate and print ticket/ }).click();
      await page.getByRole("button", { name: /^Confirm and print ticket/ }).click();
      await expect
        .poll(async () => (await printCalls(page)).length, { timeout: 10_000 })
        .toBe(persons);
    }

    const calls = await printCalls(page);
    expect(calls.map((c) => /-ZUVO-\d+/.exec(c.ticket)?.[0])).toEqual(["-ZUVO-001", "-ZUVO-002"]);
    for (const call of calls) expect(call.at - call.pressedAt).toBeGreaterThanOrEqual(300);
    expect(await frames.count()).toBe(1);
    const box = await frames.evaluate((el) => {
      const style = getComputedStyle(el);
      return [style.position, style.left, style.width, style.height, style.borderStyle];
    });
    expect(box).toEqual(["fixed", "-10000px", "192px", "600px", "none"]);
    expect(await frames.evaluate((el: HTMLIFrameElement) => el.contentDocument?.title)).toBe(
      "Duzov Ticket",
    );

    await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
    expect(await frames.count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("shows the ticket in a new window when the print call fails, and removes the frame", async () => {
    const { page, context, errors } = await open();
    await watchPrinting(context, { failing: true });
    await page.goto(base + "/");
    await page.getByRole("button", { name: "Increase Members count" }).click();
    await page.getByRole("button", { name: /^Generate and print ticket/ }).click();
    const popup = context.waitForEvent("page");
    await page.getByRole("button", { name: /^Confirm and print ticket/ }).click();

    const fallback = await popup;
    const ticket = (await fallback.locator(".ticket").textContent()) ?? "";
    expect(ticket).toMatch(/\d{8}-ZUVO-001/);
    expect(await fallback.title()).toBe("Duzov Ticket");
    expect(await page.locator("#__ticket_print_frame__").count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("keeps the next dialog's focus, and prints only the newer of two tickets issued within the wait", async () => {
    const { page, context, errors } = await open();
    // Ten times the page's wait, so the clicks below stay within it on a loaded machine.
    await watchPrinting(context, { printWaitMs: 3000 });
    const popups: unknown[] = [];
    context.on("page", (opened) => popups.push(opened));
    await page.goto(base + "/");
    await page.getByRole("heading", { level: 1 }).waitFor();

    // Faster than any operator: each step waits only for the page to render.
    const clickThrough = (labels: RegExp[]) =>
      page.evaluate(
        async (sources) => {
          for (const source of sources) {
            const pattern = new RegExp(source);
            const find = () =>
              [...document.querySelectorAll("button")].find((b) =>
                pattern.test(b.getAttribute("aria-label") ?? ""),
              );
            // A button behind the open dialog is out of reach until recording the ticket
            // closes it, for an operator as for this test.
            const behindDialog = (b: HTMLButtonElement) => {
              const dialog = document.querySelector('[role="dialog"]');
              return dialog !== null && !dialog.contains(b);
            };
            let button = find();
            for (let waited = 0; (!button || behindDialog(button)) && waited < 5000; waited += 5) {
              await new Promise((done) => setTimeout(done, 5));
              button = find();
            }
            if (!button) throw new Error(`no button labelled ${source}`);
            button.click();
            await new Promise((done) => setTimeout(done, 0));
          }
        },
        labels.map((label) => label.source),
      );

    const increase = /^Increase Members count$/;
    const generate = /^Generate and print ticket/;
    const confirm = /^Confirm and print ticket/;
    await clickThrough([increase, generate, confirm, increase, generate]);
    await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(1);
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toMatch(
      confirm,
    );

    await clickThrough([confirm, increase, generate, confirm]);
    // The superseded ticket's wait ends before the newer one's: by the newer print it is over.
    await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(2);
    const calls = await printCalls(page);
    expect(calls.map((c) => /-ZUVO-\d+/.exec(c.ticket)?.[0])).toEqual(["-ZUVO-001", "-ZUVO-003"]);
    expect(popups).toEqual([]);
    expect(errors).toEqual([]);
    await context.close();
  });
});
