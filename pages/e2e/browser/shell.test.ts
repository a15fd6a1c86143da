import { describe, expect, it } from "vitest";
import { usePagesBrowser } from "./fixture";
import { readStoredRecords, saveStoredSettings } from "./storeReader";

const { base, open } = usePagesBrowser();

describe("the application frame in a plain browser", () => {
  it("keeps the records over a reload and shows no first-run dialog", async () => {
    const { page, context, errors } = await open();
    await page.goto(base + "/");
    await page.getByRole("button", { name: "Increase Members count" }).click();
    await page.getByRole("button", { name: "Generate and print ticket for 1 person" }).click();
    await page.getByRole("button", { name: /^Confirm and print ticket — total ₹100\.00$/ }).click();
    await page.getByText("printed & recorded.").waitFor();

    await page.reload();
    await page.getByRole("heading", { level: 1, name: "Duzov Ticket" }).waitFor();
    expect(await page.getByRole("dialog").count()).toBe(0);
    expect(await page.getByText("Choose Storage Locations").count()).toBe(0);
    const { transactions } = await readStoredRecords(page);
    expect(transactions.map((t) => t.ticket_number)).toEqual([
      expect.stringMatching(/^\d{8}-ZUVO-001$/),
    ]);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("moves to the admin console and back without reloading the document", async () => {
    const { page, context, errors } = await open();
    await page.goto(base + "/");
    await page.getByRole("heading", { level: 1, name: "Duzov Ticket" }).waitFor();
    await page.evaluate(() => Object.assign(window, { sameDocument: true }));

    await page.getByRole("link", { name: "Admin" }).click();
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    expect(new URL(page.url()).pathname).toBe("/admin");
    await page.getByRole("link", { name: "Counter" }).click();
    await page.getByRole("heading", { level: 1, name: "Duzov Ticket" }).waitFor();
    expect(await page.evaluate(() => "sameDocument" in window)).toBe(true);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("shows the loading placeholder while the admin console's code loads", async () => {
    const { page, context, errors } = await open();
    let release: () => void = () => {};
    const held = new Promise<void>((done) => (release = done));
    await page.route(/\/assets\/AdminPanel-[^/]+\.js$/, async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(base + "/");
    await page.getByRole("link", { name: "Admin" }).click();
    await page.getByText("Loading admin panel…", { exact: true }).first().waitFor();
    expect(await page.getByRole("status").filter({ hasText: "Loading admin panel…" }).count()).toBe(
      1,
    );
    release();
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    expect(await page.getByText("Loading admin panel…").count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("shows a header title changed on the admin screen when back at the counter", async () => {
    const { page, context } = await open();
    await page.goto(base + "/admin");
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    expect(await page.locator(".app-header-title").textContent()).toBe("ZUVO Duzov");
    await saveStoredSettings(page, { header_title: "Fort <Gate>" });
    await page.getByRole("link", { name: "Counter" }).click();
    await page.getByRole("heading", { level: 1, name: "Duzov Ticket" }).waitFor();
    expect(await page.locator(".app-header-title").textContent()).toBe("Fort <Gate>");
    await context.close();
  });

  it("opens /admin directly", async () => {
    const { page, context } = await open();
    await page.goto(base + "/admin");
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    expect(await page.locator("#main-content").count()).toBe(1);
    await context.close();
  });

  it("shows the counter at /index.html, where the desktop host opens the window", async () => {
    const { page, context } = await open();
    await page.goto(base + "/index.html");
    await page.getByRole("heading", { level: 1, name: "Duzov Ticket" }).waitFor();
    expect(new URL(page.url()).pathname).toBe("/");
    await context.close();
  });

  it("shows the not-found page for an unknown path", async () => {
    const { page, context } = await open();
    await page.goto(base + "/no/such/page");
    await page.getByText("This page could not be found.").waitFor();
    expect(await page.title()).toBe("404: This page could not be found.");
    expect(await page.getByRole("heading", { name: "404" }).count()).toBe(1);
    await context.close();
  });

  it("offers the skip link first and moves to the main region", async () => {
    const { page, context } = await open();
    await page.goto(base + "/");
    await page.getByRole("heading", { level: 1, name: "Duzov Ticket" }).waitFor();
    await page.keyboard.press("Tab");
    const skip = page.getByRole("link", { name: "Skip to main content" });
    expect(await skip.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await skip.evaluate((el) => el.getBoundingClientRect().top)).toBeGreaterThanOrEqual(0);
    await page.keyboard.press("Enter");
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe("main-content");
    await context.close();
  });

  it("runs under the desktop host's security policy without a refusal", async () => {
    const { page, context, errors } = await open();
    await context.addInitScript(() => {
      const refused: string[] = [];
      Object.assign(window, { __refused: refused });
      document.addEventListener("securitypolicyviolation", (event) =>
        refused.push(`${event.effectiveDirective} ${event.blockedURI}`),
      );
    });
    const refused = () =>
      page.evaluate(() => (window as unknown as { __refused: string[] }).__refused);
    await page.goto(base + "/");
    await page.getByRole("button", { name: "Increase Members count" }).click();
    await page.getByRole("button", { name: /^Generate and print ticket/ }).click();
    await page.getByRole("button", { name: /^Confirm and print ticket/ }).click();
    await page.getByText("printed & recorded.").waitFor();
    await page.evaluate(() => document.fonts.ready);
    expect(await page.evaluate(() => document.fonts.check('700 16px "Syne"'))).toBe(true);
    await page.getByRole("link", { name: "Admin" }).click();
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    expect(await refused()).toEqual([]);

    // The policy is in force: an inline script is refused.
    await page.evaluate(() => {
      const script = document.createElement("script");
      script.textContent = "window.inlineRan = true";
      document.head.append(script);
    });
    await expect.poll(refused).toEqual(["script-src-elem inline"]);
    expect(errors.filter((e) => !/Content Security Policy/.test(e))).toEqual([]);
    await context.close();
  });

  it("serves the manifest with its three icons", async () => {
    const { page, context } = await open();
    await page.goto(base + "/");
    const href = await page.locator('link[rel="manifest"]').getAttribute("href");
    expect(href).toBe("/manifest.json");
    const manifest = (await (await page.request.get(base + href)).json()) as {
      icons: { src: string; sizes: string }[];
    };
    expect(manifest).toMatchObject({ name: "ZUVO Duzov", short_name: "Duzov", start_url: "/" });
    for (const icon of manifest.icons) {
      const response = await page.request.get(base + icon.src);
      expect(response.headers()["content-type"]).toBe("image/png");
      const size = await page.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}`;
      }, icon.src);
      expect(size).toBe(icon.sizes);
    }
    await context.close();
  });
});
