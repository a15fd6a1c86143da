// The state every tab of the dashboard shares: the edited copy of the settings, the
// report period and its records, the backups, the data folders and the messaging
// records. Read once when the dashboard opens; the period's records follow the
// store's changes, the settings do not.

import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import { platform, type DataPaths } from "../platform";
import type { ReportPeriod } from "../reports";
import { getCredentials, getSettings, listBackups, saveSettings } from "../store";
import { subscribeToChangedKinds } from "../store/changes";
import type { PriceField } from "../store/countingModes";
import type { BackupDuzov, Settings } from "../store/types";
import { payeeNameProblem, upiIdProblem } from "../printing/upiPayment";
import { errorText } from "../frame/errorText";
import { readChannel, type ChannelConfigs } from "./messagingChannels";

import type { PeriodChoice } from "./periodRecords";
import { usePeriodRecords, type PeriodState } from "./usePeriodRecords";
import { useReportExports, type ReportExports } from "./useReportExports";

const PERIOD_KINDS = new Set([
  "transaction",
  "ticket_void",
  "commission",
  "expense",
  "day_close",
  "day_reopen",
]);

export type TabId = "prices" | "style" | "reports" | "backup" | "messaging" | "counters";

/** How long "Saved!" stands on the Save buttons. */
export const SAVED_MS = 2000;

export interface BackupMessage {
  ok: boolean;
  text: string;
  /** Why it failed, shown under the text. */
  detail?: string;
}

export interface PriceRefusal {
  text: string;
  message: string;
}

export interface Dashboard {
  tab: TabId;
  setTab: (tab: TabId) => void;
  /** The edited copy; null until it is read. */
  settings: Settings | null;
  edit: (patch: Partial<Settings>) => void;
  replaceSettings: (settings: Settings) => void;
  /** Price fields whose text is refused, as typed and with the message; Save waits until none stands. */
  priceRefusals: Partial<Record<PriceField, PriceRefusal>>;
  setPriceRefusal: (field: PriceField, refusal: PriceRefusal | null) => void;
  saved: boolean;
  saving: boolean;
  saveError: string | null;
  save: () => Promise<void>;
  /** The Reports tab's period and custom dates. */
  choice: PeriodChoice;
  choosePeriod: (period: ReportPeriod) => void;
  setDates: (dates: { from?: string; to?: string }) => void;
  /** The chosen period's records, read again after every change of the records. */
  period: PeriodState;
  /** Counts the changes of tickets, commissions and expenses seen since the dashboard opened. */
  recordChanges: number;
  /** Whether the "Clear All" confirmation stands. */
  clearing: boolean;
  setClearing: (open: boolean) => void;
  /** The Reports tab's exports running, by group. */
  exports: ReportExports;
  /** The Backup tab's message line, shared by Backup Now and the restore. */
  backupMessage: BackupMessage | null;
  showBackupMessage: (message: BackupMessage | null, clearAfterMs?: number) => void;
  /** The backup whose restore is being confirmed. */
  restoreKey: string | null;
  setRestoreKey: (key: string | null) => void;
  backups: BackupDuzov[];
  setBackups: (list: BackupDuzov[]) => void;
  /** Lists the backups again; a failure leaves the list as it was. */
  refreshBackups: () => void;
  dataPaths: DataPaths | null;
  username: string;
  channels: ChannelConfigs | null;
  setChannel: <C extends keyof ChannelConfigs>(channel: C, record: ChannelConfigs[C]) => void;
  loadError: string | null;
}

export function useDashboard(): Dashboard {
  const [tab, setTab] = useState<TabId>("prices");
  const [settings, setSettings] = useState<Settings | null>(null);
  const [priceRefusals, setPriceRefusals] = useState<Partial<Record<PriceField, PriceRefusal>>>({});
  const [saved, setSaved] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [choice, setChoice] = useState<PeriodChoice>({ period: "today", from: "", to: "" });
  const [recordChanges, setRecordChanges] = useState(0);
  const period = usePeriodRecords(choice, recordChanges);
  const [clearing, setClearing] = useState(false);
  const exports = useReportExports();
  const [backupMessage, setBackupMessage] = useState<BackupMessage | null>(null);
  const messageTimer = useRef<number | undefined>(undefined);
  const [restoreKey, setRestoreKey] = useState<string | null>(null);
  const [backups, setBackups] = useState<BackupDuzov[]>([]);
  const [dataPaths, setDataPaths] = useState<DataPaths | null>(null);
  const [username, setUsername] = useState("");
  const [channels, setChannels] = useState<ChannelConfigs | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const live = useRef(true);
  const savedTimer = useRef<number | undefined>(undefined);

  const refreshBackups = useCallback(() => {
    listBackups().then(
      (list) => live.current && setBackups(list),
      (error: unknown) => console.warn("[admin] the backups could not be listed", error),
    );
  }, []);

  useEffect(() => {
    live.current = true;
    const ifLive =
      <T>(apply: (value: T) => void) =>
      (value: T) => {
        if (live.current) apply(value);
      };
    // The period's records are read again after a change of tickets, their voids,
    // commissions, expenses or the days' closes (or of several kinds at once: a restore, a
    // clear), not of settings.
    const unsubscribe = subscribeToChangedKinds((kind) => {
      if (kind === undefined || PERIOD_KINDS.has(kind)) {
        if (live.current) setRecordChanges((n) => n + 1);
      }
    });
    // Fire and forget: a read that fails is caught and shown as the load error.
    void (async () => {
      try {
        ifLive(setSettings)(await getSettings());
        const credentials = await getCredentials();
        if (live.current) setUsername(credentials.username);
      } catch (error) {
        console.error("[admin] the records could not be read", error);
        if (live.current) setLoadError(`The records could not be read: ${errorText(error)}`);
        return;
      }
      refreshBackups();
      platform()
        .folders?.read()
        .then(ifLive(setDataPaths), () => {});
      Promise.all([readChannel("email"), readChannel("sms"), readChannel("whatsapp")]).then(
        ifLive(([email, sms, whatsapp]) => setChannels({ email, sms, whatsapp })),
        (error: unknown) => {
          console.error("[admin] the messaging records could not be read", error);
          if (live.current)
            setLoadError(`The messaging records could not be read: ${errorText(error)}`);
        },
      );
    })();
    return () => {
      live.current = false;
      unsubscribe();
      window.clearTimeout(savedTimer.current);
      window.clearTimeout(messageTimer.current);
    };
  }, []);

  const choosePeriod = useCallback((next: ReportPeriod) => {
    setChoice((current) => ({ ...current, period: next }));
  }, []);

  const setDates = useCallback((dates: { from?: string; to?: string }) => {
    setChoice((current) => ({ ...current, ...dates }));
  }, []);

  const showBackupMessage = useCallback((message: BackupMessage | null, clearAfterMs?: number) => {
    window.clearTimeout(messageTimer.current);
    setBackupMessage(message);
    if (message && clearAfterMs !== undefined) {
      messageTimer.current = window.setTimeout(() => {
        if (live.current) setBackupMessage(null);
      }, clearAfterMs);
    }
  }, []);

  const edit = useCallback((patch: Partial<Settings>) => {
    setSettings((current) => (current ? { ...current, ...patch } : current));
  }, []);

  const setPriceRefusal = useCallback((field: PriceField, refusal: PriceRefusal | null) => {
    setPriceRefusals((current) => {
      if (refusal === null && !(field in current)) return current;
      const next = { ...current };
      if (refusal === null) delete next[field];
      else next[field] = refusal;
      return next;
    });
  }, []);

  const replaceSettings = useCallback((next: Settings) => {
    setSettings(next);
    setPriceRefusals({});
  }, []);

  const save = async () => {
    if (!settings || saving || Object.keys(priceRefusals).length > 0) return;
    const upiProblem =
      upiIdProblem(settings.upi_id ?? "") ??
      payeeNameProblem(settings.upi_id ?? "", settings.upi_payee ?? "");
    if (upiProblem !== null) {
      setSaveError(`The settings were not saved: ${upiProblem}`);
      return;
    }
    setSaving(true);
    setSaveError(null);
    try {
      await saveSettings({
        ...settings,
        upi_id: (settings.upi_id ?? "").trim(),
        upi_payee: (settings.upi_payee ?? "").trim(),
      });
    } catch (error) {
      console.error("[admin] the settings were not saved", error);
      if (live.current) {
        setSaveError(`The settings were not saved: ${errorText(error)}. Try again.`);
        setSaving(false);
      }
      return;
    }
    if (!live.current) return;
    setSaving(false);
    setSaved(true);
    window.clearTimeout(savedTimer.current);
    savedTimer.current = window.setTimeout(() => {
      if (live.current) setSaved(false);
    }, SAVED_MS);
  };

  const setChannel = useCallback(
    <C extends keyof ChannelConfigs>(channel: C, record: ChannelConfigs[C]) => {
      setChannels((current) => (current ? { ...current, [channel]: record } : current));
    },
    [],
  );

  // Rows pulled from the venue's other counters arrive with no change announced on this page:
  // opening the Reports tab reads the period afresh, so it shows what the counter holds now.
  const chooseTab = useCallback(
    (next: TabId) => {
      if (next === "reports") period.reload();
      setTab(next);
    },
    [period.reload],
  );

  return {
    tab,
    setTab: chooseTab,
    settings,
    edit,
    replaceSettings,
    priceRefusals,
    setPriceRefusal,
    saved,
    saving,
    saveError,
    save,
    choice,
    choosePeriod,
    setDates,
    period,
    recordChanges,
    clearing,
    setClearing,
    exports,
    backupMessage,
    showBackupMessage,
    restoreKey,
    setRestoreKey,
    backups,
    setBackups,
    refreshBackups,
    dataPaths,
    username,
    channels,
    setChannel,
    loadError,
  };
}
