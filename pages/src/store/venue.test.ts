// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { subscribeToChanges } from "./changes";
import { venueStatus } from "./venue";

let host: FakeHost;
beforeEach(() => {
  host = installFakeHost();
});
afterEach(() => {
  host.uninstall();
});

const connected = {
  state: "connected",
  server: "duzov@venue.lan:5432/venue",
  counter: "G2",
  offlineSince: null,
  waiting: 0,
  waitingTickets: 0,
  problem: null,
};

describe("the venue's status", () => {
  it("has the screens read anew each time more of the other counters' rows have come", async () => {
    const announced: number[] = [];
    let changes = 0;
    const stop = subscribeToChanges(() => (changes += 1));
    // 0 at first; then rows come; none since; more; the sync started again and counts afresh;
    // more after that; the counter left the venue; it joins again and rows come.
    for (const pulled of [0, 3, 3, 5, 1, 2, undefined, 4]) {
      host.venue.status = pulled === undefined ? { state: "alone" } : { ...connected, pulled };
      await venueStatus();
      announced.push(changes);
    }
    stop();
    expect(announced).toEqual([0, 1, 1, 2, 2, 3, 3, 4]);
  });
});
