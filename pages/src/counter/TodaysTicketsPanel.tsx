import { Copy, ListOrdered, Search } from "lucide-preact";
import { useRef, useState } from "preact/hooks";
import { voidReasonText } from "../store";
import { localDateString } from "../store/calendar";
import { formatMoney } from "../reports/text";
import type { Settings, TicketVoid, Transaction } from "../store/types";
import { updateDay, type DayCache } from "./dayCache";
import { useFollowChanges } from "./followChanges";
import { PrintProblem } from "./PrintProblem";
import { ReprintNoticeLine } from "./ReprintNoticeLine";
import { usePrintJobs } from "./usePrintJobs";
import { useReprint } from "./useReprint";
import { VoidTicketDialog, type VoidChoice } from "../frame/VoidTicketDialog";
import { ticketLines, voidWithChoice } from "./voidAtCounter";
import "./todays-tickets.css";

interface Today {
  settings: Settings;
  tickets: Transaction[];
  voids: TicketVoid[];
}

const SHOWN_KINDS = new Set(["settings", "transaction", "ticket_void"]);

function timeOf(ticket: Transaction): string {
  const at = new Date(ticket.transaction_date);
  return Number.isNaN(at.getTime())
    ? ""
    : at.toLocaleTimeString("en-IN", { hour: "2-digit", minute: "2-digit" });
}

/** "Today's Tickets": newest first, searchable by number, each with Reprint and Void. */
export function TodaysTicketsPanel() {
  const [today, setToday] = useState<Today | null>(null);
  const [search, setSearch] = useState("");
  const [voiding, setVoiding] = useState<string | null>(null);
  const [refusal, setRefusal] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const printing = usePrintJobs();
  const reprints = useReprint(today?.settings ?? null, printing);

  // After a sale only the newest tickets are read and opened, not the whole day again: the
  // list costs a sale the same at its first ticket as at its thousandth.
  const held = useRef<DayCache | null>(null);
  useFollowChanges(
    async (changes) => (held.current = await updateDay(held.current, changes)),
    ({ settings, transactions, voids }) => setToday({ settings, tickets: transactions, voids }),
    (kind) => SHOWN_KINDS.has(kind) || held.current?.day !== localDateString(),
  );

  const closeVoid = () => {
    setVoiding(null);
    setRefusal(null);
  };
  const confirmVoid = async (number: string, choice: VoidChoice) => {
    setBusy(true);
    const outcome = await voidWithChoice(number, choice, "operator");
    setBusy(false);
    if (outcome.ok) closeVoid();
    else setRefusal(outcome.reason);
  };

  const lines = today ? ticketLines(today.tickets, today.voids, search) : [];
  const symbol = today?.settings.currency_symbol ?? "₹";
  return (
    <section class="todays-tickets" aria-labelledby="todays-tickets-title">
      <div class="todays-tickets-header">
        <ListOrdered size={20} aria-hidden="true" />
        <h2 id="todays-tickets-title">Today's Tickets</h2>
        <label class="todays-tickets-search">
          <Search size={14} aria-hidden="true" />
          <input
            type="search"
            aria-label="Search today's tickets by number"
            placeholder="Ticket number"
            value={search}
            onInput={(e) => setSearch(e.currentTarget.value)}
          />
        </label>
      </div>
      <ReprintNoticeLine notice={reprints.notice} onDismiss={reprints.dismiss} />
      <PrintProblem
        state={printing.state}
        onPrintAgain={printing.printAgain}
        onDismiss={printing.dismiss}
      />
      {today && lines.length === 0 && (
        <p class="todays-tickets-empty">
          {search.trim() ? `No ticket of today holds "${search.trim()}".` : "No tickets yet today."}
        </p>
      )}
      <ul class="todays-tickets-list" aria-label="Today's tickets, newest first">
        {lines.map(({ ticket, voided }) => (
          <li
            key={ticket.id}
            class={voided ? "todays-ticket voided" : "todays-ticket"}
            aria-label={`Ticket ${ticket.ticket_number}${voided ? ", voided" : ""}`}
          >
            <span class="todays-ticket-number">{ticket.ticket_number}</span>
            <span class="todays-ticket-time">{timeOf(ticket)}</span>
            <span class="todays-ticket-persons">{ticket.member_count}</span>
            <span class="todays-ticket-amount">{formatMoney(ticket.total_amount, symbol)}</span>
            <span class="todays-ticket-method">
              {ticket.payment_method === "upi" ? "UPI" : "Cash"}
            </span>
            {voided ? (
              <span class="todays-ticket-void-reason">{`Voided: ${voidReasonText(voided)}`}</span>
            ) : (
              <span class="todays-ticket-actions">
                <button
                  type="button"
                  class="btn btn-outline btn-small"
                  onClick={() => void reprints.reprint(ticket.ticket_number)}
                >
                  <Copy size={14} aria-hidden="true" />
                  Reprint
                </button>
                <button
                  type="button"
                  class="btn btn-outline btn-small btn-danger"
                  onClick={() => {
                    setRefusal(null);
                    setVoiding(ticket.ticket_number);
                  }}
                >
                  Void
                </button>
              </span>
            )}
          </li>
        ))}
      </ul>
      {voiding !== null && (
        <VoidTicketDialog
          number={voiding}
          refusal={refusal}
          busy={busy}
          onCancel={closeVoid}
          onConfirm={(choice) => void confirmVoid(voiding, choice)}
        />
      )}
    </section>
  );
}
