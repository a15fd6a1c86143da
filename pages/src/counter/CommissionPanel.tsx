import { useEffect, useId, useMemo, useRef, useState } from "preact/hooks";
import { exportCommissionLedgerPdf, exportCommissionLedgerXlsx, periodLabel } from "../reports";
import { sumAmounts } from "../reports/ledger";
import { addCommission, deleteCommission, localDateString } from "../store";
import type { Commission } from "../store/types";
import { CommissionForm } from "./CommissionForm";
import { CommissionList } from "./CommissionList";
import { EntryEmptyState } from "./EntryEmptyState";
import { commissionInput, emptyCommissionFields } from "./entryFields";
import { EntryPanelHeader } from "./EntryPanelHeader";
import { storeProblem } from "./entryProblem";
import { EntryTotals } from "./EntryTotals";
import { useFollowChanges } from "./followChanges";
import { buildSuggestions } from "./nameSuggestions";
import { readEarlierCommissions, readTodaysCommissions } from "./todayRecords";
import { useCurrency } from "./useCurrency";
import { useExportMark, type ExportFormat } from "./useExportMark";
import "./entry-panel.css";

/** Commissions paid today to named recipients, with names suggested from earlier ones. */
export function CommissionPanel() {
  const [expanded, setExpanded] = useState(false);
  const [entries, setEntries] = useState<Commission[]>([]);
  const [earlier, setEarlier] = useState<Commission[]>([]);
  const [today, setToday] = useState(() => localDateString());
  const [fields, setFields] = useState(emptyCommissionFields);
  const [problem, setProblem] = useState<string | null>(null);
  const [exporting, runExport] = useExportMark();
  const currency = useCurrency();
  const bodyId = useId();
  // Set at once: Enter held down must not add the entry twice.
  const adding = useRef(false);

  const refresh = useFollowChanges(
    () => readTodaysCommissions(),
    (list) => {
      setEntries(list);
      setToday(localDateString());
    },
    // Tickets do not change this list; a new day does, with whatever change comes first.
    (kind) => kind === "commission" || today !== localDateString(),
  );

  // Earlier days' names are read once the form is first used, and again on a new day.
  const [formUsed, setFormUsed] = useState(false);
  useEffect(() => {
    if (!formUsed) return;
    let live = true;
    void readEarlierCommissions().then((list) => {
      if (live) setEarlier(list);
    });
    return () => {
      live = false;
    };
  }, [today, formUsed]);

  const suggestions = useMemo(() => buildSuggestions([...entries, ...earlier]), [entries, earlier]);
  const total = sumAmounts(entries);

  const add = async () => {
    const input = commissionInput(fields, currency.code, localDateString());
    if (input === null || adding.current) return;
    adding.current = true;
    try {
      await addCommission(input);
      setFields(emptyCommissionFields);
      setProblem(null);
    } catch (error) {
      console.error("[counter] commission not saved", error);
      setProblem(storeProblem("The commission was not saved", error));
    } finally {
      adding.current = false;
    }
    refresh();
  };

  const remove = async (entry: Commission) => {
    try {
      await deleteCommission(entry.id);
      setProblem(null);
    } catch (error) {
      console.error("[counter] commission not deleted", error);
      setProblem(storeProblem("The commission was not deleted", error));
    }
    refresh();
  };

  const exportList = (format: ExportFormat) =>
    runExport(format, () =>
      (format === "pdf" ? exportCommissionLedgerPdf : exportCommissionLedgerXlsx)(
        entries,
        periodLabel("today"),
        currency.symbol,
      ),
    );

  return (
    <section class="entry-panel commission-panel" aria-label="Commission">
      <EntryPanelHeader
        icon="🤝"
        title="Commission"
        section="commission"
        expanded={expanded}
        total={total}
        entries={entries.length}
        symbol={currency.symbol}
        bodyId={bodyId}
        onToggle={() => setExpanded((open) => !open)}
      />
      {expanded && (
        <div class="entry-panel-body" id={bodyId} onFocusIn={() => setFormUsed(true)}>
          <CommissionForm
            fields={fields}
            suggestions={suggestions}
            symbol={currency.symbol}
            onChange={setFields}
            onAdd={() => void add()}
          />
          {problem && (
            <p class="entry-problem" role="alert">
              {problem}
            </p>
          )}
          {entries.length > 0 ? (
            <>
              <CommissionList
                entries={entries}
                symbol={currency.symbol}
                onDelete={(entry) => void remove(entry)}
              />
              <EntryTotals
                total={total}
                symbol={currency.symbol}
                exporting={exporting}
                onExport={(format) => void exportList(format)}
              />
            </>
          ) : (
            <EntryEmptyState
              icon="🤝"
              title="No entries today"
              hint="Add a commission entry using the form above."
            />
          )}
        </div>
      )}
    </section>
  );
}
