// The state every tab of the dashboard shares: the edited copy of the settings, the
// lists, the backups, the data folders and the messaging records. Read once when the
// dashboard opens; the lists follow the store's changes, the settings do not.

import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import {
  getCommissions,
  getCredentials,
  getExpenses,
  getSettings,
  getTransactions,
  hasHost,
  invokeHost,
  listBackups,
  saveSettings,
  subscribeToChanges,
} from "../store";
import type { PriceField } from "../store/countingModes";
import type { BackupDuzov, Commission, Expense, Settings, Transaction } from "../store/types";
import { errorText } from "./errorText";
import { readChannel, type ChannelConfigs } from "./messagingChannels";
import type { DataPaths } from "./modeSwitch";

export type TabId = "prices" | "style" | "reports" | "backup" | "messaging";

/** How long "Saved!" stands on the Save buttons. */
export const SAVED_MS = 2000;

export interface PriceRefusal {
  text: string;
  message: string;
}

export interface Dashboard {
  tab: TabId;
  setTab(tab: TabId): void;
  /** The edited copy; null until it is read. */
  settings: Settings | null;
  edit(patch: Partial<Settings>): void;
  replaceSettings(settings: Settings): void;
  /** Price fields whose text is refused, as typed and with the message; Save waits until none stands. */
  priceRefusals: Partial<Record<PriceField, PriceRefusal>>;
  setPriceRefusal(field: PriceField, refusal: PriceRefusal | null): void;
  saved: boolean;
  saving: boolean;
  saveError: string | null;
  save(): Promise<void>;
  transactions: Transaction[];
  setTransactions(list: Transaction[]): void;
  commissions: Commission[];
  expenses: Expense[];
  backups: BackupDuzov[];
  setBackups(list: BackupDuzov[]): void;
  /** Lists the backups again; a failure leaves the list as it was. */
  refreshBackups(): void;
  dataPaths: DataPaths | null;
  username: string;
  channels: ChannelConfigs | null;
  setChannel<C extends keyof ChannelConfigs>(channel: C, record: ChannelConfigs[C]): void;
  loadError: string | null;
}

export function useDashboard(): Dashboard {
  const [tab, setTab] = useState<TabId>("prices");
  const [settings, setSettings] = useState<Settings | null>(null);
  const [priceRefusals, setPriceRefusals] = useState<Partial<Record<PriceField, PriceRefusal>>>({});
  const [saved, setSaved] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [transactions, setTransactions] = useState<Transaction[]>([]);
  const [commissions, setCommissions] = useState<Commission[]>([]);
  const [expenses, setExpenses] = useState<Expense[]>([]);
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
    const readLists = () =>
      Promise.all([getTransactions(), getCommissions(), getExpenses()]).then(
        ifLive(([t, c, e]) => {
          setTransactions(t);
          setCommissions(c);
          setExpenses(e);
        }),
      );
    // Subscribed first, so no change made while the records are read goes unseen.
    const unsubscribe = subscribeToChanges(() => {
      readLists().catch((error: unknown) =>
        console.warn("[admin] the lists could not be read again", error),
      );
    });
    (async () => {
      try {
        ifLive(setSettings)(await getSettings());
        await readLists();
        const credentials = await getCredentials();
        if (live.current) setUsername(credentials.username);
      } catch (error) {
        console.error("[admin] the records could not be read", error);
        if (live.current) setLoadError(`The records could not be read: ${errorText(error)}`);
        return;
      }
      refreshBackups();
      if (hasHost()) {
        invokeHost<DataPaths | null>("get_data_paths").then(ifLive(setDataPaths), () => {});
      }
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
    };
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
    setSaving(true);
    setSaveError(null);
    try {
      await saveSettings(settings);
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

  return {
    tab,
    setTab,
    settings,
    edit,
    replaceSettings,
    priceRefusals,
    setPriceRefusal,
    saved,
    saving,
    saveError,
    save,
    transactions,
    setTransactions,
    commissions,
    expenses,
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
