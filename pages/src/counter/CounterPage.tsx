import { AppFooter } from "../frame/AppFooter";
import { AppHeader } from "../frame/AppHeader";
import { CommissionPanel } from "./CommissionPanel";
import { DaySummaryPanel } from "./DaySummaryPanel";
import { ExpensePanel } from "./ExpensePanel";
import { TicketCounterPanel } from "./TicketCounterPanel";
import { TodaysTicketsPanel } from "./TodaysTicketsPanel";
import { VenueLine } from "./VenueLine";
import "./counter-page.css";
import "./counter-print.css";

/** The operator's screen at "/": the venue line when its server is away, commission panel, ticket panel, expense panel, day summary, today's tickets. */
export function CounterPage() {
  return (
    <div class="page-frame counter-page">
      <AppHeader variant="counter" />
      <main id="main-content" class="counter-main" tabIndex={-1}>
        <VenueLine />
        <div class="counter-grid">
          <div class="counter-slot counter-slot-commission">
            <CommissionPanel />
          </div>
          <section class="counter-slot counter-slot-ticket" aria-label="Ticket counter">
            <TicketCounterPanel />
          </section>
          <div class="counter-slot counter-slot-expense">
            <ExpensePanel />
          </div>
        </div>
        <div class="counter-day-summary">
          <DaySummaryPanel />
        </div>
        <div class="counter-todays-tickets">
          <TodaysTicketsPanel />
        </div>
      </main>
      <AppFooter />
    </div>
  );
}
