// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  addTransaction,
  localDateString,
  saveSettings,
  getSettings,
  type NewTransaction,
} from "../store";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { FAKE_RECOVERY_KEY, FAKE_VENUE_KEY } from "../testing/fakeVenue";
import { adoptDataKey, currentDataKey } from "../store/dataKey";
import { importDataKey } from "../store/sealedRecord";
import { freshStore } from "../testing/freshStore";
import { AdminDashboard } from "./AdminDashboard";
import { VENUE_TAB_REFRESH_MS } from "./useVenueTab";

let host: FakeHost | null = null;
beforeEach(() => {
  freshStore();
});
afterEach(() => {
  cleanup();
  host?.uninstall();
  host = null;
  vi.useRealTimers();
});

const sale: NewTransaction = {
  transaction_date: new Date().toISOString(),
  member_count: 1,
  member_price: 100,
  total_amount: 100,
  currency: "INR",
  notes: null,
};

/** A host whose counter is G1 of a venue, in touch with its server; the timers faked. */
function connectedAsG1(): FakeHost {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  const connected = installFakeHost();
  connected.venue.status = {
    state: "connected",
    server: "duzov@venue.lan:5432/venue",
    counter: "G1",
    offlineSince: null,
    waiting: 0,
    waitingTickets: 0,
    problem: null,
  };
  return connected;
}

async function countersTab() {
  render(<AdminDashboard onLogout={() => {}} locked={false} />);
  fireEvent.click(await screen.findByRole("tab", { name: "Counters" }));
}

const form = (name: "Create venue" | "Join venue") => screen.getByRole("region", { name });

function fill(name: "Create venue" | "Join venue", fields: Record<string, string>) {
  const region = form(name);
  for (const [label, value] of Object.entries(fields)) {
    fireEvent.input(within(region).getByLabelText(label, { exact: true }), { target: { value } });
  }
}

const SERVER = {
  "Server address": "venue.lan",
  Database: "venue",
  User: "duzov",
  Password: "s3cret",
};

const submit = (name: "Create venue" | "Join venue") =>
  fireEvent.click(within(form(name)).getByRole("button", { name }));

const fact = (term: string) => {
  const venue = screen.getByRole("region", { name: "Venue" });
  const dt = within(venue).getByText(term, { selector: "dt" });
  return dt.nextElementSibling?.textContent;
};

const counterRows = () =>
  within(screen.getByRole("table", { name: "The venue's counters" }))
    .getAllByRole("row")
    .slice(1)
    .map((row) => [...row.children].map((cell) => cell.textContent));

describe("the Counters tab", () => {
  it("in a plain browser says that only the desktop program reaches a venue server", async () => {
    await countersTab();
    expect(
      await screen.findByText(
        "A venue server is reached by the desktop program; this browser keeps its records to itself.",
      ),
    ).toBeTruthy();
    expect(screen.queryByRole("region", { name: "Create venue" })).toBeNull();
  });

  it("checks the code and the port before the host is asked", async () => {
    host = installFakeHost();
    await countersTab();
    await screen.findByRole("region", { name: "Create venue" });
    fill("Create venue", { ...SERVER, Port: "70000", "This counter's code": "g1" });
    submit("Create venue");
    const region = form("Create venue");
    expect(
      await within(region).findByText(/^A counter code is 1 to 4 capital letters and digits/),
    ).toBeTruthy();
    expect(within(region).getByText(/from 1 to 65535/)).toBeTruthy();
    expect(
      within(region).getByLabelText("Port", { exact: true }).getAttribute("aria-invalid"),
    ).toBe("true");
    expect(host.callsOf("venue_create")).toEqual([]);
  });

  it("creates the venue: the host's refusal as it comes, then the venue, its counters and the code in ticket numbers", async () => {
    host = installFakeHost();
    host.venue.others = [{ counter: "G2", lastContact: null, tickets: 4 }];
    host.venue.tickets = 9;
    await countersTab();
    await screen.findByRole("region", { name: "Create venue" });
    fill("Create venue", { ...SERVER, Password: "wrong", "This counter's code": "G2" });
    submit("Create venue");
    expect(
      await within(form("Create venue")).findByText(
        "The venue server at duzov@venue.lan:5432/venue refused the password for user duzov.",
      ),
    ).toBeTruthy();
    fill("Create venue", { Password: "s3cret" });
    submit("Create venue");
    expect(
      await within(form("Create venue")).findByText(
        "Counter code G2 is already used by another counter of this venue; choose another.",
      ),
    ).toBeTruthy();
    fill("Create venue", { "This counter's code": "G1" });
    submit("Create venue");

    await screen.findByRole("region", { name: "Venue" });
    expect(host.callsOf("venue_create").at(-1)?.args).toEqual({
      host: "venue.lan",
      port: "5432",
      database: "venue",
      user: "duzov",
      password: "s3cret",
      counter: "G1",
    });
    expect(fact("Server")).toBe("duzov@venue.lan:5432/venue");
    expect(fact("This counter")).toBe("G1");
    expect(fact("State")).toBe("Connected");
    await waitFor(() =>
      expect(counterRows()).toEqual([
        ["G1 (this counter)", expect.any(String), "9"],
        ["G2", "never", "4"],
      ]),
    );
    expect(host.venue.daysAsked.at(-1)).toBe(localDateString());
    expect(screen.queryByRole("region", { name: "Join venue" })).toBeNull();
    const ticket = await addTransaction(sale);
    expect(ticket.ticket_number).toMatch(/^\d{8}-ZUVO-G1-001$/);
  });

  it("joins with the venue's recovery key, and says so when the key does not fit", async () => {
    host = installFakeHost();
    await countersTab();
    await screen.findByRole("region", { name: "Join venue" });
    fill("Join venue", { ...SERVER, Port: "5433", "This counter's code": "EAST" });
    submit("Join venue");
    expect(
      await within(form("Join venue")).findByText(/^Type the venue's recovery key/),
    ).toBeTruthy();
    expect(host.callsOf("venue_join")).toEqual([]);

    fill("Join venue", { "The venue's recovery key": "0000-0000" });
    submit("Join venue");
    expect(
      await within(form("Join venue")).findByText(
        /This recovery key does not open the venue's records/,
      ),
    ).toBeTruthy();
    // The venue's settings under the venue's key, as the first pull brings them: the join
    // takes the key and waits for them.
    const ownKey = currentDataKey();
    adoptDataKey(await importDataKey(FAKE_VENUE_KEY));
    await saveSettings({ member_price: 123 });
    adoptDataKey(ownKey);
    fill("Join venue", { "The venue's recovery key": ` ${FAKE_RECOVERY_KEY} ` });
    submit("Join venue");
    await screen.findByRole("region", { name: "Venue" });
    expect(host.callsOf("venue_join").at(-1)?.args).toMatchObject({
      port: "5433",
      counter: "EAST",
      recoveryKey: FAKE_RECOVERY_KEY,
    });
    expect(fact("Server")).toBe("duzov@venue.lan:5433/venue");
    expect((await getSettings()).member_price).toBe(123);
  });

  it("leaves after asking; refused while writes wait, it offers Leave anyway", async () => {
    host = installFakeHost();
    host.venue.status = {
      state: "offline",
      server: "duzov@venue.lan:5432/venue",
      counter: "G2",
      offlineSince: null,
      waiting: 37,
      waitingTickets: 30,
      problem: "connection refused",
    };
    host.venue.waiting = 37;
    host.venue.reachable = false;
    await countersTab();
    await screen.findByRole("region", { name: "Venue" });
    expect(fact("State")).toBe(
      "Offline: connection refused — 37 records (30 tickets) not on the server yet",
    );
    expect(await screen.findByText(/The venue server could not be reached/)).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Leave venue" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(host.callsOf("venue_leave")).toEqual([]);
    fireEvent.click(screen.getByRole("button", { name: "Leave venue" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, leave" }));
    expect(
      await screen.findByText(/^37 records have not reached the venue server yet;/),
    ).toBeTruthy();
    expect(fact("This counter")).toBe("G2");
    fireEvent.click(screen.getByRole("button", { name: "Leave anyway" }));
    await screen.findByRole("region", { name: "Create venue" });
    expect(screen.queryByRole("region", { name: "Venue" })).toBeNull();
    expect(host.callsOf("venue_leave").map((call) => call.args)).toEqual([
      { force: "" },
      { force: "yes" },
    ]);
    expect((await addTransaction(sale)).ticket_number).toMatch(/^\d{8}-ZUVO-001$/);
  });

  it("reads the counters again while it is open, and no more once it is closed", async () => {
    host = connectedAsG1();
    host.venue.others = [{ counter: "G2", lastContact: null, tickets: 4 }];
    await countersTab();
    await waitFor(() => expect(counterRows()[1]).toEqual(["G2", "never", "4"]));
    host.venue.others = [{ counter: "G2", lastContact: null, tickets: 5 }];
    await act(async () => {
      await vi.advanceTimersByTimeAsync(VENUE_TAB_REFRESH_MS);
    });
    await waitFor(() => expect(counterRows()[1]).toEqual(["G2", "never", "5"]));
    fireEvent.click(screen.getByRole("tab", { name: "Prices" }));
    const asked = host.callsOf("venue_counters").length;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3 * VENUE_TAB_REFRESH_MS);
    });
    expect(host.callsOf("venue_counters")).toHaveLength(asked);
  });

  it("names the records the server kept aside, and shows nothing of them when there are none", async () => {
    host = connectedAsG1();
    await countersTab();
    await waitFor(() => expect(counterRows()).toHaveLength(1));
    expect(screen.queryByRole("table", { name: "Records kept aside" })).toBeNull();

    const noticed = Date.now();
    host.venue.setAside = {
      total: 51,
      rows: [
        { counter: "G2", kind: "transaction", id: "t-17", day: "2026-12-16", noticed },
        { counter: "G3", kind: "expense", id: "e-4", day: "2026-12-15", noticed },
      ],
    };
    await act(async () => {
      await vi.advanceTimersByTimeAsync(VENUE_TAB_REFRESH_MS);
    });
    const table = await screen.findByRole("table", { name: "Records kept aside" });
    const alert = screen.getByRole("alert");
    expect(within(alert).getByRole("heading").textContent).toBe("51 records kept aside");
    expect(alert.textContent).toContain("The newest 2 are listed.");
    const rows = within(table)
      .getAllByRole("row")
      .slice(1)
      .map((row) =>
        within(row)
          .getAllByRole("cell")
          .slice(0, 4)
          .map((cell) => cell.textContent),
      );
    expect(rows).toEqual([
      ["G2", "Ticket", "t-17", "2026-12-16"],
      ["G3", "Expense", "e-4", "2026-12-15"],
    ]);
  });
});
