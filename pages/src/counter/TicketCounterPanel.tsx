import { CircleCheck, Copy, Printer, RefreshCw, Ticket, X } from "lucide-preact";
import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import { addTransaction } from "../store";
import type { PaymentMethod, Settings } from "../store/types";
import { useDayClose } from "./useDayClose";
import { showUpiCode } from "./upiAtCounter";
import { ConfirmPrintDialog, type RecordingFailure } from "./ConfirmPrintDialog";
import { CounterCard } from "./CounterCard";
import { CounterKeyLegend } from "./CounterKeyLegend";
import { erasedCount, typedCount, type CounterKeyAction } from "./counterKeys";
import { issueTicket, ticketAhead } from "./issueTicket";
import { counterMode } from "../store/countingModes";
import {
  breakdownLines,
  emptyParty,
  partyCategories,
  partyPersons,
  partyTotal,
  type PartyKey,
} from "../printing/party";
import { PaymentMethodPicker } from "./PaymentMethodPicker";
import { PriceBreakdown } from "./PriceBreakdown";
import { platform } from "../platform";
import { PrintProblem } from "./PrintProblem";
import { TicketPanelSkeleton } from "./TicketPanelSkeleton";
import { readSettings } from "./todayRecords";
import { useCounterKeys } from "./useCounterKeys";
import { usePrintJobs } from "./usePrintJobs";
import { ReprintNoticeLine } from "./ReprintNoticeLine";
import { useReprint } from "./useReprint";
import "./ticket-panel.css";

const ledger = { addTransaction };

function personsWord(n: number): string {
  return n === 1 ? "person" : "persons";
}

/** The operator's ticket builder: count one party, confirm, record and print. */
export function TicketCounterPanel() {
  const [settings, setSettings] = useState<Settings | null>(null);
  const [counts, setCounts] = useState(emptyParty);
  const [payment, setPayment] = useState<PaymentMethod>("cash");
  const [lastNumber, setLastNumber] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [failure, setFailure] = useState<RecordingFailure | null>(null);
  const [upi, setUpi] = useState<{ link: string; payee: string } | null>(null);
  const panel = useRef<HTMLDivElement>(null);
  // After the dialog, the keyboard goes back to where the operator goes next.
  const focusAfterDialog = useRef<string | null>(null);
  // Set at once, unlike the state: a double click on Print must not issue two tickets.
  const dialogOpen = useRef(false);
  // Set while the store records a ticket: a second click then issues nothing.
  const issuing = useRef(false);
  // The category the keys count in when no card has the focus, and whether keys are in use.
  const [keyCategory, setKeyCategory] = useState<PartyKey | null>(null);
  const [keysInUse, setKeysInUse] = useState(false);
  // The count the last digit made: the next digit goes on writing it.
  const typed = useRef<{ key: PartyKey; count: number } | null>(null);
  const keyAction = useRef<(action: CounterKeyAction, focused: Element | null) => void>(() => {});
  const printing = usePrintJobs();
  // The store refuses a sale on a closed day; the panel says so before a party is counted.
  const dayClose = useDayClose();
  const reprints = useReprint(settings, printing);

  useCounterKeys({
    panel,
    blocked: () => dialogOpen.current,
    onAction: (action, focused) => keyAction.current(action, focused),
  });

  const reloadSettings = useCallback(() => void readSettings().then(setSettings), []);

  useEffect(reloadSettings, [reloadSettings]);

  useEffect(() => {
    if (confirming || !focusAfterDialog.current) return;
    panel.current?.querySelector<HTMLElement>(focusAfterDialog.current)?.focus();
    focusAfterDialog.current = null;
  }, [confirming]);

  const closeDialog = useCallback(() => {
    dialogOpen.current = false;
    focusAfterDialog.current ??= ".generate-button";
    setConfirming(false);
    setFailure(null);
  }, []);

  if (!settings) return <TicketPanelSkeleton />;

  const primary = settings.primary_color;
  const symbol = settings.currency_symbol;
  const categories = partyCategories(settings);
  const persons = partyPersons(counts, categories);
  const total = partyTotal(counts, categories);
  const lines = breakdownLines(counts, categories);
  const mode = counterMode(settings);

  const changeCount = (key: PartyKey, next: (count: number) => number) =>
    setCounts((current) => ({ ...current, [key]: Math.max(0, next(current[key])) }));

  const keyedCategory = (focused: Element | null): PartyKey => {
    const onCard = focused?.closest("[data-category]")?.getAttribute("data-category");
    const known = (key: string | null | undefined) => categories.find((c) => c.key === key)?.key;
    return known(onCard) ?? known(keyCategory) ?? categories[0]!.key;
  };

  const typeInto = (key: PartyKey, next: (count: number) => number) =>
    setCounts((current) => {
      const count = Math.max(0, next(current[key]));
      typed.current = { key, count };
      return { ...current, [key]: count };
    });

  keyAction.current = (action, focused) => {
    setKeysInUse(true);
    if (action.kind === "pay") {
      setPayment(action.method);
      return;
    }
    if (action.kind === "confirm") {
      openConfirm();
      return;
    }
    if (action.kind === "reprint") {
      void reprints.reprintLast();
      return;
    }
    if (action.kind === "clear") {
      typed.current = null;
      setCounts(emptyParty);
      return;
    }
    const key = keyedCategory(focused);
    setKeyCategory(key);
    if (action.kind === "step") {
      typed.current = null;
      changeCount(key, (n) => n + action.by);
    } else if (action.kind === "erase") {
      typeInto(key, erasedCount);
    } else {
      const last = typed.current;
      typeInto(key, (n) =>
        typedCount(n, action.digit, last !== null && last.key === key && last.count === n),
      );
    }
    // From nowhere, the keyboard lands on the card it counts in, so Tab goes on from there.
    if (!panel.current?.contains(focused)) {
      panel.current?.querySelector<HTMLElement>(`[data-category="${key}"] .counter-count`)?.focus();
    }
  };

  const openConfirm = () => {
    if (persons === 0 || dayClose !== null) return;
    setFailure(null);
    setUpi(null);
    dialogOpen.current = true;
    setConfirming(true);
    platform().printing.prepareTicket(ticketAhead(settings, counts, payment));
    if (payment === "upi") void showUpiCode(settings, total).then(setUpi);
  };

  const print = async () => {
    if (!dialogOpen.current || issuing.current) return;
    issuing.current = true;
    const outcome = await issueTicket(ledger, settings, counts, payment);
    issuing.current = false;
    if (!outcome.ok) {
      console.error(`[counter] ticket not recorded: ${outcome.reason}`);
      // The store used no number: the failed write left nothing behind.
      setFailure({ reason: outcome.reason });
      return;
    }
    setLastNumber(outcome.number);
    printIssued(outcome.number, outcome.document);
    focusAfterDialog.current = ".counter-count";
    closeDialog();
    setCounts(emptyParty);
  };

  // In the desktop host the ticket goes straight to the ticket printer, and a print that
  // fails is shown here; a browser shows its own print dialog.
  const printIssued = (number: string, html: string) =>
    printing.start(
      { id: number, notPrinted: `Ticket ${number} is recorded but was not printed.` },
      (source) => platform().printing.ticket(html, source),
    );
  const notPrinted = (number: string) =>
    printing.state.notPrinted.some((entry) => entry.job.id === number);

  const reset = () => {
    setCounts(emptyParty);
    setLastNumber(null);
  };

  return (
    <div class="ticket-panel" ref={panel} onMouseDown={() => setKeysInUse(false)}>
      <div class="ticket-panel-header">
        <span class="ticket-panel-icon" aria-hidden="true" style={{ color: primary }}>
          <Ticket size={26} />
        </span>
        <div class="ticket-panel-titles">
          <h1>{settings.ticket_title}</h1>
          {settings.ticket_subtitle && (
            <p class="ticket-panel-subtitle">{settings.ticket_subtitle}</p>
          )}
        </div>
        <button
          type="button"
          class="icon-button"
          title="Reload settings"
          aria-label="Reload settings from saved configuration"
          onClick={reloadSettings}
        >
          <RefreshCw size={18} aria-hidden="true" />
        </button>
      </div>

      <div
        class={`counter-cards counter-cards-${mode}`}
        onFocusIn={(e) => {
          const onCard = (e.target as Element).closest("[data-category]");
          const key = categories.find((c) => c.key === onCard?.getAttribute("data-category"));
          if (key) setKeyCategory(key.key);
        }}
      >
        {categories.map((c) => (
          <CounterCard
            key={c.key}
            label={c.title}
            emoji={c.icon}
            count={counts[c.key]}
            price={c.price}
            symbol={symbol}
            color={c.color}
            onIncrease={() => changeCount(c.key, (n) => n + 1)}
            onDecrease={() => changeCount(c.key, (n) => n - 1)}
            onSet={(value) => changeCount(c.key, () => value)}
            category={c.key}
            keyed={keysInUse && keyedCategory(null) === c.key}
            enterIsPanels={persons > 0}
          />
        ))}
      </div>

      <PaymentMethodPicker value={payment} onChange={setPayment} />

      {persons > 0 && (
        <section class="price-breakdown" aria-labelledby="price-breakdown-title">
          <h2 id="price-breakdown-title" class="panel-section-title">
            Price Breakdown
          </h2>
          <PriceBreakdown
            lines={lines}
            persons={persons}
            total={total}
            symbol={symbol}
            color={primary}
          />
        </section>
      )}

      {lastNumber !== null && !notPrinted(lastNumber) && (
        <div class="success-banner" role="status" aria-live="polite">
          <CircleCheck class="success-check" size={20} aria-hidden="true" />
          <span>
            Ticket <strong class="success-number">{lastNumber}</strong> printed & recorded.
          </span>
        </div>
      )}

      <ReprintNoticeLine notice={reprints.notice} onDismiss={reprints.dismiss} />

      <PrintProblem
        state={printing.state}
        onPrintAgain={printing.printAgain}
        onDismiss={printing.dismiss}
      />

      <div class="ticket-actions">
        {persons > 0 && (
          <button
            type="button"
            class="btn btn-outline"
            aria-label="Reset all counts"
            onClick={reset}
          >
            <X size={18} aria-hidden="true" />
            Reset
          </button>
        )}
        <button
          type="button"
          class={`btn generate-button${persons > 0 ? " pulsing" : ""}`}
          style={{
            background: `linear-gradient(135deg, ${primary}, ${primary}cc)`,
            ["--glow" as string]: `${primary}66`,
          }}
          disabled={persons === 0 || dayClose !== null}
          aria-label={
            dayClose !== null
              ? "The day is closed: no tickets until an admin reopens it"
              : persons === 0
                ? "Add at least one person to generate a ticket"
                : `Generate and print ticket for ${persons} ${personsWord(persons)}`
          }
          onClick={openConfirm}
        >
          <Printer size={18} aria-hidden="true" />
          Generate & Print Ticket
        </button>
      </div>
      {dayClose !== null ? (
        <p class="ticket-hint ticket-day-closed" role="status">
          The day is closed with the cash counted: no tickets until an admin reopens it (Admin →
          Reports → Day closes).
        </p>
      ) : (
        persons === 0 && <p class="ticket-hint">Select number of members to generate a ticket</p>
      )}
      <button
        type="button"
        class="btn btn-outline reprint-last-button"
        onClick={() => void reprints.reprintLast()}
      >
        <Copy size={16} aria-hidden="true" />
        Reprint last ticket
      </button>
      <CounterKeyLegend />

      {confirming && (
        <ConfirmPrintDialog
          lines={lines}
          persons={persons}
          total={total}
          symbol={symbol}
          color={primary}
          payment={payment}
          upi={upi}
          failure={failure}
          onCancel={closeDialog}
          onPrint={() => void print()}
        />
      )}
    </div>
  );
}
