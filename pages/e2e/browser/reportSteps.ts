// Steps of the Reports and Backup tabs' browser tests, by the labels a person sees.

import type { Page } from "playwright-core";
import { firstSignIn, issueMembersTicket, openTab } from "./adminSteps";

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
