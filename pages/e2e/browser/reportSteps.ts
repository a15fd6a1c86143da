// Steps of the Reports and Backup tabs' browser tests, by the labels a person sees.

import type { Page } from "playwright-core";
import { firstSignIn, issueMembersTicket, openTab, replaceRowBody } from "./adminSteps";
import { openPageBody, sealPageBody } from "./storeReader";

/** A day of sales at the counter: tickets, a commission and an expense; then the Reports tab. */
export async function dayOfSales(page: Page, base: string, parties: number[]): Promise<string[]> {
  await firstSignIn(page, base);
  await page.goto(base + "/");
  const numbers: string[] = [];
  for (const members of parties) numbers.push(await issueMembersTicket(page, members));
  await page.getByRole("button", { name: "Expand commission section" }).click();
  await page.getByRole("combobox", { name: "Commission recipient name" }).fill("Ravi");
  await page.keyboard.press("Escape");
  await page
    .getByRole("textbox", { name: "Commission recipient phone number (10 digits)" })
    .fill("9876543210");
  await page.getByRole("textbox", { name: /^Commission amount in / }).fill("50");
  await page.getByRole("button", { name: "Add commission entry" }).click();
  await page.getByRole("button", { name: "Delete commission for Ravi" }).waitFor();
  await page.getByRole("button", { name: "Expand expenses section" }).click();
  await page.getByRole("textbox", { name: "Expense description (required)" }).fill("Tea");
  await page.getByRole("textbox", { name: "Expense amount" }).fill("30");
  await page.getByRole("button", { name: "Add expense entry" }).click();
  await page.getByRole("button", { name: "Delete expense: Tea" }).waitFor();
  await page.goto(base + "/admin");
  await openTab(page, "Reports");
  return numbers;
}

/** The ticket rows of the page's record database, as stored: id and sealed body. */
function ticketRows(page: Page): Promise<{ id: string; body: string }[]> {
  return page.evaluate(
    () =>
      new Promise<{ id: string; body: string }[]>((resolve, reject) => {
        const open = indexedDB.open("zuvo-duzov-records");
        open.onerror = () => reject(open.error ?? new Error("the browser database failed"));
        open.onsuccess = () => {
          const all = open.result.transaction("rows").objectStore("rows").getAll();
          all.onsuccess = () =>
            resolve(
              (all.result as { kind: string; id: string; body: string }[])
                .filter((row) => row.kind === "transaction")
                .map(({ id, body }) => ({ id, body })),
            );
          all.onerror = () => reject(all.error ?? new Error("the browser database failed"));
        };
      }),
  );
}

/**
 * Gives stored tickets other numbers (old → new), sealed as the page seals them: tickets of a
 * venue's counters, as a counter holds them once the venue's rows are pulled.
 */
export async function renumberTickets(page: Page, numbers: Record<string, string>): Promise<void> {
  let changed = 0;
  for (const row of await ticketRows(page)) {
    const text = await openPageBody(page, "transaction", row.id, row.body);
    if (text === null) continue;
    const ticket = JSON.parse(text) as { ticket_number: string };
    const next = numbers[ticket.ticket_number];
    if (next === undefined) continue;
    const sealed = await sealPageBody(
      page,
      "transaction",
      row.id,
      JSON.stringify({ ...ticket, ticket_number: next }),
    );
    await replaceRowBody(page, "transaction", row.id, sealed);
    changed += 1;
  }
  if (changed !== Object.keys(numbers).length) {
    throw new Error(`${changed} of the tickets ${Object.keys(numbers).join(", ")} were stored`);
  }
}
