// Steps of the admin console in the real window: signing in through the store (a remembered
// sign-in, so the page opens on the dashboard) and the tabs' controls by their selectors.

import { MemoryStorage } from "../../src/testing/memoryStorage";
import { waitUntil, type WindowApp } from "./harness";
import type { VenueLogin } from "./postgresServer";
import { reachScreen } from "./screenReached";
import { storeThrough, type Store } from "./windowStore";

export const ADMIN = { username: "admin", password: "gate-keeper-7" };

/** Stores credentials of its own and a 24-hour sign-in, then opens the admin console. */
export async function openAdmin(app: WindowApp): Promise<Store> {
  const store = await storeThrough(app);
  // The test process's own session flag; the page signs in through the stored token.
  store.setStorageAreas({ local: new MemoryStorage(), session: new MemoryStorage() });
  await store.saveCredentials(ADMIN);
  if (!(await store.signIn(ADMIN.username, ADMIN.password, true))) {
    throw new Error("the stored credentials did not sign in");
  }
  await goToAdmin(app);
  return store;
}

/** Goes to the admin console inside the running pages (no reload: a running export goes on). */
export async function goToAdmin(app: WindowApp): Promise<void> {
  await app.executeScript(
    `history.pushState(null, "", "/admin"); dispatchEvent(new PopStateEvent("popstate"));`,
  );
  await reachScreen(app, "the admin console's tabs", "#admin-tab-reports");
}

export async function goToCounter(app: WindowApp): Promise<void> {
  await app.executeScript(
    `history.pushState(null, "", "/"); dispatchEvent(new PopStateEvent("popstate"));`,
  );
  await reachScreen(app, "the counter", 'button[aria-label="Increase Members count"]');
  // The admin console's scroll stays; at its depth the sticky header covers the counter's top.
  await app.executeScript("window.scrollTo(0, 0);");
}

export async function openTab(
  app: WindowApp,
  tab: "prices" | "reports" | "backup" | "counters",
): Promise<void> {
  await app.click(await app.waitForElement(`#admin-tab-${tab}`));
}

/**
 * Waits until the text of an element matching `css` is `expected`, as the page renders it
 * (innerText: hidden elements read empty, capitals of text-transform included). The page is
 * read in one script: WebKit's WebDriver reads an element's text empty for a moment after it
 * appears at the edge of the view, and a message that stands three seconds can pass unread.
 */
export function waitForText(
  app: WindowApp,
  css: string,
  expected: string | RegExp,
  timeoutMs = 30_000,
) {
  return waitUntil(
    `"${css}" to read ${String(expected)}`,
    async () => {
      const texts = await app.executeScript<string[]>(
        "return [...document.querySelectorAll(arguments[0])].map((element) => element.innerText.trim());",
        css,
      );
      return texts.find((text) =>
        typeof expected === "string" ? text === expected : expected.test(text),
      );
    },
    timeoutMs,
  );
}

/**
 * Admin → Counters: "Create venue" (no recovery key) or "Join venue" (with the venue's recovery
 * key) typed in as a person would, then waits until the tab shows this counter in the venue.
 */
export async function enterVenue(
  app: WindowApp,
  login: VenueLogin,
  counter: string,
  recoveryKey?: string,
): Promise<void> {
  const kind = recoveryKey === undefined ? "create" : "join";
  await openTab(app, "counters");
  const fields: [string, string][] = [
    ["host", login.host],
    ["port", login.port],
    ["database", login.database],
    ["user", login.user],
    ["password", login.password],
    ["counter", counter],
  ];
  if (recoveryKey !== undefined) fields.push(["recoveryKey", recoveryKey]);
  for (const [field, text] of fields) {
    const input = await app.waitForElement(`#venue-${kind}-${field}`);
    await app.executeScript("arguments[0].select();", input);
    await app.sendKeys(input, text);
  }
  await app.click(
    await app.waitForElement(`[aria-labelledby="venue-${kind}-title"] .venue-submit`),
  );
  // "" once the tab shows this counter in the venue, else the form's refusal.
  const refused = await waitUntil(
    `this counter to be ${counter} of the venue`,
    async () => {
      const shown = await app.executeScript<{ facts: string[]; refused: string | null }>(
        `return { facts: [...document.querySelectorAll(".venue-facts dd")].map((d) => d.innerText.trim()),
                  refused: document.querySelector(arguments[0])?.innerText ?? null };`,
        `[aria-labelledby="venue-${kind}-title"] .admin-form-error`,
      );
      return shown.refused ?? (shown.facts.includes(counter) ? "" : undefined);
    },
    120_000,
  );
  if (refused !== "") throw new Error(`${kind} venue was refused: ${refused}`);
}
