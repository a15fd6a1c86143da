// This counter's code in its venue, which goes into every ticket number it draws: asked of the
// platform once (at the page's start or its first ticket), and taken again from what Create,
// Join and Leave venue answer. Never guessed: a counter of a venue that drew a number without
// its code would repeat a number another counter drew.

import { platform, type Platform, type VenueStatus } from "../platform";

interface Learned {
  /** The platform asked; a page given another (a test) asks again. */
  on: Platform;
  code: Promise<string | null>;
  /** The code once known, for what must not wait (measuring a ticket ahead). */
  known: string | null;
}

let learned: Learned | null = null;

const codeOf = (status: VenueStatus) => (status.state === "alone" ? null : status.counter);

function ask(): Learned {
  const on = platform();
  const entry: Learned = {
    on,
    known: null,
    code: on.venue.status().then(
      (status) => (entry.known = codeOf(status)),
      (error: unknown) => {
        // Asked again at the next ticket: the host may answer then.
        if (learned === entry) learned = null;
        throw new Error(
          `No ticket number was drawn: whether this counter is one of a venue could not be read (${error instanceof Error ? error.message : String(error)}). Press Print again.`,
        );
      },
    ),
  };
  return entry;
}

/** This counter's code; null when it is in no venue. Rejects when the platform cannot say. */
export function counterCode(): Promise<string | null> {
  if (learned?.on !== platform()) learned = ask();
  return learned.code;
}

/** The code as last known, without waiting; null before it was read. */
export function knownCounterCode(): string | null {
  return learned?.on === platform() ? learned.known : null;
}

/** Takes the code from the venue's state as the host just answered it. */
export function adoptVenueStatus(status: VenueStatus): void {
  const known = codeOf(status);
  learned = { on: platform(), code: Promise.resolve(known), known };
}
