import type { VenueCounter } from "../platform";
import { lastContactText } from "./venueView";

/** The venue's counters: code, last contact and today's tickets, this counter marked. */
export function VenueCountersTable({ counters }: { counters: readonly VenueCounter[] }) {
  return (
    <table class="venue-counters" aria-label="The venue's counters">
      <thead>
        <tr>
          <th scope="col">Counter</th>
          <th scope="col">Last contact</th>
          <th scope="col" class="num">
            Today's tickets
          </th>
        </tr>
      </thead>
      <tbody>
        {counters.map((c) => (
          <tr key={c.counter} class={c.thisCounter ? "venue-this-counter" : undefined}>
            <th scope="row">
              {c.counter}
              {c.thisCounter && <span class="venue-this-mark"> (this counter)</span>}
            </th>
            <td>{lastContactText(c)}</td>
            <td class="num">{c.tickets}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
