import { useEffect, useMemo, useState } from "preact/hooks";
import { exportCommissionLedgerPdf, exportCommissionLedgerXlsx } from "../reports";
import { addCommission, deleteCommission } from "../store";
import type { Commission, CommissionInput } from "../store/types";
import { CommissionForm } from "./CommissionForm";
import { CommissionList } from "./CommissionList";
import { commissionInput, emptyCommissionFields, type CommissionFields } from "./entryFields";
import { EntryPanel } from "./EntryPanel";
import { buildSuggestions } from "./nameSuggestions";
import { readEarlierCommissions, readTodaysCommissions } from "./todayRecords";
import { useEntryPanel, type EntryKind } from "./useEntryPanel";

const COMMISSIONS: EntryKind<Commission, CommissionFields, CommissionInput> = {
  kind: "commission",
  emptyFields: emptyCommissionFields,
  readToday: () => readTodaysCommissions(),
  input: commissionInput,
  add: (input) => addCommission(input),
  delete: deleteCommission,
  exportPdf: exportCommissionLedgerPdf,
  exportXlsx: exportCommissionLedgerXlsx,
};

/** Commissions paid today to named recipients, with names suggested from earlier ones. */
export function CommissionPanel() {
  const panel = useEntryPanel(COMMISSIONS);
  const [earlier, setEarlier] = useState<Commission[]>([]);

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
  }, [panel.day, formUsed]);

  const { entries } = panel;
  const suggestions = useMemo(() => buildSuggestions([...entries, ...earlier]), [entries, earlier]);
  const symbol = panel.currency.symbol;

  return (
    <EntryPanel
      panel={panel}
      class="commission-panel"
      icon="🤝"
      title="Commission"
      section="commission"
      emptyTitle="No entries today"
      emptyHint="Add a commission entry using the form above."
      onBodyFocus={() => setFormUsed(true)}
      form={
        <CommissionForm
          fields={panel.fields}
          suggestions={suggestions}
          symbol={symbol}
          onChange={panel.setFields}
          onAdd={panel.add}
        />
      }
      list={<CommissionList entries={entries} symbol={symbol} onDelete={panel.remove} />}
    />
  );
}
