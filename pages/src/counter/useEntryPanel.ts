// What the commission and expense panels share: today's entries kept in step with the
// store, the form's fields, adding, deleting and the day's exports, with what went wrong.

import { useId, useRef, useState } from "preact/hooks";
import { periodLabel } from "../reports";
import { sumAmounts } from "../reports/ledger";
import { localDateString } from "../store";
import { storeProblem } from "./entryProblem";
import { useFollowChanges } from "./followChanges";
import { useCurrency, type PanelCurrency } from "./useCurrency";
import { useExportMark, type ExportFormat } from "./useExportMark";

type ExportEntries<E> = (
  entries: readonly E[],
  periodLabel: string,
  currencySymbol: string,
) => Promise<void>;

/** One kind of entry: its records, its form's fields and its documents. */
export interface EntryKind<E, F, I> {
  /** The kind of record the store's changes name, and the word of the log and the problems. */
  kind: string;
  emptyFields: F;
  readToday: () => Promise<E[]>;
  /** The entry to store, or null while a field is missing or wrong. */
  input: (fields: F, currency: string, day: string) => I | null;
  add: (input: I) => Promise<unknown>;
  delete: (id: string) => Promise<void>;
  exportPdf: ExportEntries<E>;
  exportXlsx: ExportEntries<E>;
}

/** What the panel's frame shows. */
export interface EntryPanelView {
  expanded: boolean;
  toggle: () => void;
  entryCount: number;
  total: number;
  currency: PanelCurrency;
  bodyId: string;
  problem: string | null;
  exporting: ExportFormat | null;
  exportList: (format: ExportFormat) => void;
}

export interface EntryPanelState<E, F> extends EntryPanelView {
  entries: E[];
  /** The day the entries shown are of, YYYY-MM-DD. */
  day: string;
  fields: F;
  setFields: (fields: F) => void;
  add: () => void;
  remove: (entry: E) => void;
}

export function useEntryPanel<E extends { id: string; amount: number }, F, I>(
  kind: EntryKind<E, F, I>,
): EntryPanelState<E, F> {
  const [expanded, setExpanded] = useState(false);
  const [entries, setEntries] = useState<E[]>([]);
  const [day, setDay] = useState(() => localDateString());
  const [fields, setFields] = useState<F>(kind.emptyFields);
  const [problem, setProblem] = useState<string | null>(null);
  const [exporting, runExport] = useExportMark();
  const currency = useCurrency();
  const bodyId = useId();
  // Set at once: Enter held down or a double press must not add the entry twice.
  const adding = useRef(false);

  const refresh = useFollowChanges(
    () => kind.readToday(),
    (list) => {
      setEntries(list);
      setDay(localDateString());
    },
    // Tickets do not change this list; a new day does, with whatever change comes first.
    (changed) => changed === kind.kind || day !== localDateString(),
  );

  const add = async () => {
    const input = kind.input(fields, currency.code, localDateString());
    if (input === null || adding.current) return;
    adding.current = true;
    // Emptied at once: the next entry may be typed while this one is written, and a form
    // emptied only after the write would wipe what was typed meanwhile.
    const typed = fields;
    setFields(kind.emptyFields);
    try {
      await kind.add(input);
      setProblem(null);
    } catch (error) {
      console.error(`[counter] ${kind.kind} not saved`, error);
      // Not saved: what was typed comes back.
      setFields(typed);
      setProblem(storeProblem(`The ${kind.kind} was not saved`, error));
    } finally {
      adding.current = false;
    }
    refresh();
  };

  const remove = async (entry: E) => {
    try {
      await kind.delete(entry.id);
      setProblem(null);
    } catch (error) {
      console.error(`[counter] ${kind.kind} not deleted`, error);
      setProblem(storeProblem(`The ${kind.kind} was not deleted`, error));
    }
    refresh();
  };

  return {
    expanded,
    toggle: () => setExpanded((open) => !open),
    entries,
    entryCount: entries.length,
    total: sumAmounts(entries),
    day,
    fields,
    setFields,
    problem,
    currency,
    bodyId,
    exporting,
    add: () => void add(),
    remove: (entry) => void remove(entry),
    exportList: (format) =>
      void runExport(format, () =>
        (format === "pdf" ? kind.exportPdf : kind.exportXlsx)(
          entries,
          periodLabel("today"),
          currency.symbol,
        ),
      ),
  };
}
