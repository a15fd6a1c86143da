// Whether the counter's local day is closed, kept in step with the store: a close or a
// reopen made anywhere, or the day turning, shows at the next change or read.

import { useState } from "preact/hooks";
import { dayCloseOf } from "../store";
import type { DayClose } from "../store/types";
import { useFollowChanges } from "./followChanges";

export function useDayClose(): DayClose | null {
  const [close, setClose] = useState<DayClose | null>(null);
  useFollowChanges(
    () => dayCloseOf(),
    (found) => setClose(found),
  );
  return close;
}
