// @vitest-environment happy-dom
import { act, cleanup, render, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { useIndiaClock } from "../testing/indiaClock";
import { VENUE_POLL_MS } from "./venueLine";
import { VenueLine } from "./VenueLine";

useIndiaClock();

let host: FakeHost;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  host = installFakeHost();
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
});

const offline = {
  state: "offline",
  server: "duzov@venue.lan:5432/venue",
  counter: "G2",
  offlineSince: Date.parse("2026-12-15T14:02:00+05:30"),
  waiting: 40,
  waitingTickets: 37,
  problem: null,
};

/** Lets the poll's answer arrive, then the next poll come due. */
const nextPoll = () =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(VENUE_POLL_MS);
  });

describe("the counter's venue line", () => {
  it("follows the server while in a venue: the line while it is away, nothing once it is back", async () => {
    host.venue.status = { ...offline, state: "connected", offlineSince: null };
    render(<VenueLine />);
    await nextPoll();
    expect(screen.queryByRole("status")).toBeNull();
    host.venue.status = offline;
    await nextPoll();
    expect(screen.getByRole("status").textContent).toBe(
      "Venue server: offline since 14:02 — 37 tickets to send",
    );
    host.venue.status = { ...offline, state: "connected", offlineSince: null, waitingTickets: 0 };
    await nextPoll();
    expect(screen.queryByRole("status")).toBeNull();
    expect(host.callsOf("venue_status").length).toBeGreaterThanOrEqual(3);
  });

  it("asks a counter alone once, and stops asking when it leaves the screen", async () => {
    render(<VenueLine />);
    await nextPoll();
    await nextPoll();
    expect(host.callsOf("venue_status")).toHaveLength(1);
    expect(screen.queryByRole("status")).toBeNull();

    cleanup();
    host.venue.status = offline;
    render(<VenueLine />);
    await nextPoll();
    const asked = host.callsOf("venue_status").length;
    cleanup();
    await nextPoll();
    await nextPoll();
    expect(host.callsOf("venue_status")).toHaveLength(asked);
  });
});
