import { describe, expect, it } from "vitest";
import type { VenueStatus } from "../platform";
import { useIndiaClock } from "../testing/indiaClock";
import { venueLineText } from "./venueLine";

useIndiaClock();

/** 14:02 of 15 December 2026 in India. */
const AT_1402 = Date.parse("2026-12-15T14:02:30+05:30");

function venue(fields: Partial<Exclude<VenueStatus, { state: "alone" }>>): VenueStatus {
  return {
    state: "offline",
    server: "duzov@venue.lan:5432/venue",
    counter: "G2",
    offlineSince: AT_1402,
    waiting: 0,
    waitingTickets: 0,
    problem: null,
    ...fields,
  };
}

describe("the counter's venue line", () => {
  it.each<[name: string, status: VenueStatus, line: string | null]>([
    ["alone", { state: "alone" }, null],
    ["connected with writes waiting", venue({ state: "connected", waitingTickets: 3 }), null],
    ["connecting", venue({ state: "connecting", offlineSince: null }), null],
    [
      "offline, nothing waiting",
      venue({}),
      "Venue server: offline since 14:02 — no tickets to send",
    ],
    [
      "offline, one ticket",
      venue({ waiting: 2, waitingTickets: 1 }),
      "Venue server: offline since 14:02 — 1 ticket to send",
    ],
    [
      "offline, 37 tickets",
      venue({ waiting: 40, waitingTickets: 37 }),
      "Venue server: offline since 14:02 — 37 tickets to send",
    ],
    [
      "offline after midnight",
      venue({ offlineSince: Date.parse("2026-12-16T00:05:00+05:30"), waitingTickets: 2 }),
      "Venue server: offline since 00:05 — 2 tickets to send",
    ],
    [
      "offline with a problem",
      venue({ waitingTickets: 37, problem: "password authentication failed for user duzov" }),
      "Venue server: offline since 14:02 — 37 tickets to send (password authentication failed for user duzov)",
    ],
    [
      "offline with a blank problem",
      venue({ waitingTickets: 1, problem: "  " }),
      "Venue server: offline since 14:02 — 1 ticket to send",
    ],
    [
      "offline, the moment unknown",
      venue({ offlineSince: null, waitingTickets: 5 }),
      "Venue server: offline — 5 tickets to send",
    ],
  ])("%s", (_name, status, line) => {
    expect(venueLineText(status)).toBe(line);
  });
});
