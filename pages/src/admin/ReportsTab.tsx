import { useMemo, useState } from "preact/hooks";
import { deleteCommission, deleteExpense, voidTicket } from "../store";
import { VoidTicketDialog, type VoidChoice } from "../frame/VoidTicketDialog";
import { BreakdownCard } from "./BreakdownCard";
import { clearAllTransactions, deleteOneTransaction, storeClearAllLedger } from "./clearAll";
import { CommissionEntriesCard } from "./CommissionEntriesCard";
import { DayClosesCard } from "./DayClosesCard";
import { ExpenseEntriesCard } from "./ExpenseEntriesCard";
import { LedgerCard } from "./LedgerCard";
import { PeriodCard } from "./PeriodCard";
import { ReportActions } from "./ReportActions";
import { exportRequest, hasEntriesFor, type ExportGroup } from "./reportOrders";
import { ReportTiles } from "./ReportTiles";
import { TransactionsCard } from "./TransactionsCard";
import { usePeriodTally } from "./usePeriodTally";
import { CounterFilterBar } from "./CounterFilterBar";
import { recordsOfCounter } from "./counterRecords";
import { VisitorsCard } from "./VisitorsCard";
import type { Dashboard } from "./useDashboard";
import type { DocumentFormat } from "../reports";
import { ALL_COUNTERS, type CounterFilter } from "../reports/counterFilter";
import { countingMode } from "../store/countingModes";
import "./reports-tab.css";

function logFailure(what: string) {
  return (error: unknown) => console.error(`[admin] ${what}`, error);
}

/** Sales, commissions and expenses of the chosen period, and their exports. */
export function ReportsTab({ dashboard }: { dashboard: Dashboard }) {
  const { settings, period, exports } = dashboard;
  const [clearBusy, setClearBusy] = useState(false);
  const [clearError, setClearError] = useState<string | null>(null);
  const [voiding, setVoiding] = useState<{ number: string; refusal: string | null } | null>(null);
  const [voidBusy, setVoidBusy] = useState(false);
  const [chosenCounter, setChosenCounter] = useState<CounterFilter>(ALL_COUNTERS);
  const {
    tally,
    error: tallyError,
    counting,
  } = usePeriodTally(period.records, countingMode(settings?.member_mode).mode);
  const counters = tally?.counters() ?? [];
  // A counter the period no longer holds (another period was chosen) shows every counter again.
  const counter =
    counters.length > 1 && counters.includes(chosenCounter) ? chosenCounter : ALL_COUNTERS;
  // Kept from render to render: a new object would start the table's reading and the chart afresh.
  const records = useMemo(
    () =>
      period.records && tally ? recordsOfCounter(period.records, counter, tally) : period.records,
    [period.records, tally, counter],
  );
  const visitors = useMemo(
    () => ({ visitors: tally?.visitors(counter) ?? null, error: tallyError, counting }),
    [tally, counter, tallyError, counting],
  );
  if (!settings) return null;
  const sym = settings.currency_symbol;

  const startExport = (group: ExportGroup) => (format: DocumentFormat) => {
    if (!records || !hasEntriesFor(group, records)) return;
    exports.start(group, format, () => exportRequest(group, format, records, settings));
  };

  const clearAll = async () => {
    setClearBusy(true);
    setClearError(null);
    const outcome = await clearAllTransactions(storeClearAllLedger);
    setClearBusy(false);
    if (outcome.ok) dashboard.setClearing(false);
    else setClearError(outcome.reason);
  };

  const deleteTicket = async (id: string, number: string) => {
    setClearError(null);
    const outcome = await deleteOneTransaction(storeClearAllLedger, id, number);
    if (!outcome.ok) {
      console.error(`[admin] ${outcome.reason}`);
      setClearError(outcome.reason);
    }
  };

  const confirmVoid = async (number: string, choice: VoidChoice) => {
    if (choice.reason === null) return;
    setVoidBusy(true);
    try {
      await voidTicket({
        ticketNumber: number,
        reason: choice.reason,
        reasonText: choice.otherText,
        by: "admin",
      });
      setVoiding(null);
    } catch (error) {
      setVoiding({ number, refusal: error instanceof Error ? error.message : String(error) });
    } finally {
      setVoidBusy(false);
    }
  };

  return (
    <div class="reports-tab">
      <PeriodCard
        choice={dashboard.choice}
        onPeriod={dashboard.choosePeriod}
        onDates={dashboard.setDates}
      />
      <CounterFilterBar counters={counters} chosen={counter} onChoose={setChosenCounter} />
      {period.error && (
        <p class="admin-form-error" role="alert">
          {period.error}
        </p>
      )}
      {period.rebuild && (
        <p class="report-muted" role="status">
          {`Working out the day totals: ${period.rebuild.daysDone} of ${period.rebuild.days} days`}
        </p>
      )}
      {records === null ? (
        <p class="report-muted" role="status">
          Reading the records…
        </p>
      ) : (
        <>
          <ReportTiles records={records} settings={settings} />
          <BreakdownCard
            period={records.choice.period}
            rows={records.rows}
            summary={records.summary}
            currencySymbol={sym}
          />
          <VisitorsCard {...visitors} />
          <ReportActions
            hasTransactions={hasEntriesFor("sales", records)}
            job={exports.running.sales}
            onExport={startExport("sales")}
            onCancel={() => exports.cancel("sales")}
            onRefresh={period.reload}
          />
          <TransactionsCard
            records={records}
            currencySymbol={sym}
            clearing={dashboard.clearing}
            clearBusy={clearBusy}
            clearError={clearError}
            onClearing={(open) => {
              setClearError(null);
              dashboard.setClearing(open);
            }}
            onClearAll={() => void clearAll()}
            onDelete={(id, number) => void deleteTicket(id, number)}
            onVoid={(number) => setVoiding({ number, refusal: null })}
          />
          {voiding && (
            <VoidTicketDialog
              number={voiding.number}
              refusal={voiding.refusal}
              busy={voidBusy}
              onCancel={() => setVoiding(null)}
              onConfirm={(choice) => void confirmVoid(voiding.number, choice)}
            />
          )}
          <DayClosesCard closes={records.closes} reopens={records.reopens} currencySymbol={sym} />
          <LedgerCard
            rows={records.ledgerRows}
            totalCommissions={records.deductions.totalCommissions}
            currencySymbol={sym}
            job={exports.running.ledger}
            onExport={startExport("ledger")}
          />
          <CommissionEntriesCard
            commissions={records.commissions}
            totalCommissions={records.deductions.totalCommissions}
            currencySymbol={sym}
            onDelete={(id) =>
              void deleteCommission(id).catch(logFailure(`commission ${id} was not deleted`))
            }
          />
          <ExpenseEntriesCard
            expenses={records.expenses}
            totalExpenses={records.deductions.totalExpenses}
            currencySymbol={sym}
            job={exports.running.expenses}
            onExport={startExport("expenses")}
            onDelete={(id) =>
              void deleteExpense(id).catch(logFailure(`expense ${id} was not deleted`))
            }
          />
        </>
      )}
    </div>
  );
}
