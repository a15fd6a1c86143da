import type { SetAside } from "../platform";
import { lastContactText } from "./venueView";

/** What each kind of record is called on the screen. */
const KIND_NAMES: Record<string, string> = {
  transaction: "Ticket",
  commission: "Commission",
  expense: "Expense",
  ticket_void: "Void",
  reprint: "Reprint",
  day_close: "Day close",
  day_reopen: "Day reopened",
};

/**
 * The records the venue server kept aside: each came with the id of a record it already held
 * but another content, so the first stays in the books and this one is counted nowhere.
 * Shown only when there are any.
 */
export function SetAsideRows({ setAside }: { setAside: SetAside }) {
  if (setAside.total === 0) return null;
  const { total, rows } = setAside;
  return (
    <div class="venue-set-aside" role="alert">
      <h3>{total === 1 ? "1 record kept aside" : `${total} records kept aside`}</h3>
      <p>
        {total === 1 ? "It" : "Each"} reached the venue server with the number of a record the
        server already held, but with other contents. The record that came first stays in the books;{" "}
        {total === 1 ? "this one is" : "these are"} counted nowhere. Look at the counter named (a
        backup restored there, or its clock set wrong) before it sells again.
        {total > rows.length && ` The newest ${rows.length} are listed.`}
      </p>
      <table class="venue-counters" aria-label="Records kept aside">
        <thead>
          <tr>
            <th scope="col">Counter</th>
            <th scope="col">Record</th>
            <th scope="col">Id</th>
            <th scope="col">Day</th>
            <th scope="col">Noticed</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={`${row.counter} ${row.kind} ${row.id} ${row.noticed}`}>
              <td>{row.counter}</td>
              <td>{KIND_NAMES[row.kind] ?? row.kind}</td>
              <td class="venue-set-aside-id">{row.id}</td>
              <td>{row.day}</td>
              <td>{lastContactText({ lastContact: row.noticed })}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
