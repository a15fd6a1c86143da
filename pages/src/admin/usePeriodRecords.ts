// Keeps the chosen period's records read: again when the choice changes, when the day
// changes under a view left open past midnight, and on every change of the records.

import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import type { RebuildProgress } from "../store";
import { errorText } from "../frame/errorText";
import { daysOf, readPeriodRecords, type PeriodChoice, type PeriodRecords } from "./periodRecords";

export interface PeriodState {
  /** The newest records read; they stay shown while the next read runs. */
  records: PeriodRecords | null;
  loading: boolean;
  /** While totals missing from the store are worked out: how far that has come. */
  rebuild: RebuildProgress | null;
  error: string | null;
  reload: () => void;
}

export function usePeriodRecords(choice: PeriodChoice, changes: number): PeriodState {
  const [records, setRecords] = useState<PeriodRecords | null>(null);
  const [loading, setLoading] = useState(true);
  const [rebuild, setRebuild] = useState<RebuildProgress | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [asked, setAsked] = useState(0);
  const latest = useRef(0);
  const days = daysOf(choice);
  const daysKey = days ? `${days.fromDay}/${days.toDay}` : "none";

  useEffect(() => {
    const read = ++latest.current;
    const current = () => latest.current === read;
    setLoading(true);
    readPeriodRecords(choice, {
      onRebuild: (progress) => current() && setRebuild(progress),
    }).then(
      (next) => {
        if (!current()) return;
        setRecords(next);
        setError(null);
        setLoading(false);
        setRebuild(null);
      },
      (failure: unknown) => {
        if (!current()) return;
        console.error("[admin] the period's records could not be read", failure);
        setError(`The records of this period could not be read: ${errorText(failure)}`);
        setLoading(false);
        setRebuild(null);
      },
    );
  }, [choice.period, choice.from, choice.to, daysKey, changes, asked]);

  useEffect(
    () => () => {
      latest.current = -1;
    },
    [],
  );

  const reload = useCallback(() => setAsked((n) => n + 1), []);
  return { records, loading, rebuild, error, reload };
}
