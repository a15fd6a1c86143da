// The settings record and its defaults: one row, kind "settings", id "local".

import { queuedWrite, readRecordJson, sealedPut } from "./recordIo";
import type { Settings } from "./types";

export const SETTINGS_ID = "local";

const pagesLoadedAt = new Date().toISOString();

export const defaultSettings: Readonly<Settings> = Object.freeze({
  id: "local",
  member_price: 100,
  adult_price: 100,
  child_price: 50,
  male_price: 100,
  female_price: 100,
  member_mode: "members",
  currency: "INR",
  currency_symbol: "₹",
  header_top: "Welcome to",
  header_title: "ZUVO Duzov",
  header_bottom: "Seamless Duzov Management",
  ticket_title: "Duzov Ticket",
  ticket_subtitle: "",
  logo_url: null,
  primary_color: "#8B5E3C",
  secondary_color: "#E07B39",
  accent_color: "#2A9D8F",
  background_color: "#ffffff",
  text_color: "#3D2C2E",
  font_family: "Nunito, Arial, sans-serif",
  footer_text: "Thank you for visiting!",
  show_date_time: true,
  show_ticket_number: true,
  tickets_per_row: 2,
  upi_id: "",
  upi_payee: "",
  created_at: pagesLoadedAt,
  updated_at: pagesLoadedAt,
});

function withDefaults(stored: unknown): Settings {
  return typeof stored === "object" && stored !== null && !Array.isArray(stored)
    ? { ...defaultSettings, ...stored }
    : { ...defaultSettings };
}

/** The stored settings over the defaults; the defaults alone when none are stored or readable. */
export async function getSettings(): Promise<Settings> {
  return withDefaults(await readRecordJson("settings", SETTINGS_ID));
}

/** Overlays the given fields on the current settings, stamps updated_at, stores the whole. */
export function saveSettings(partial: Partial<Settings>): Promise<Settings> {
  return queuedWrite("settings", async (rows) => {
    const settings: Settings = {
      ...(await getSettings()),
      ...partial,
      updated_at: new Date().toISOString(),
    };
    await rows.write([
      await sealedPut("settings", SETTINGS_ID, JSON.stringify(settings), {
        created: settings.created_at,
      }),
    ]);
    return settings;
  });
}
