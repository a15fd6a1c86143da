// The currency of the commission and expense panels, read from Settings once when they show.

import { useEffect, useState } from "preact/hooks";
import { readSettings } from "./todayRecords";

export interface PanelCurrency {
  symbol: string;
  code: string;
}

export function useCurrency(): PanelCurrency {
  const [currency, setCurrency] = useState<PanelCurrency>({ symbol: "₹", code: "INR" });
  useEffect(() => {
    let live = true;
    void readSettings().then((s) => {
      if (live) setCurrency({ symbol: s.currency_symbol, code: s.currency });
    });
    return () => {
      live = false;
    };
  }, []);
  return currency;
}
