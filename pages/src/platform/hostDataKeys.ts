// The data key inside the desktop host: the host keeps it (the keyring, else a file of the
// account's own) and hands it only to these pages, which import it as a key that no script
// can read out again.

import { importDataKey } from "../store/sealedRecord";
import { hostCommands } from "./hostCommands";
import type { DataKeyStatus } from "./hostReplies";
import type { DataKeyState, DataKeys } from "./platform";

async function stateOf(status: DataKeyStatus): Promise<DataKeyState> {
  if (status.state === "locked") return { state: "locked", notice: status.notice };
  const key = await importDataKey(await hostCommands.data_key());
  return {
    state: "ready",
    key,
    made: status.made,
    storage: status.storage,
    where: status.where,
    notice: status.notice,
  };
}

export const hostDataKeys: DataKeys = {
  start: async () => stateOf(await hostCommands.data_key_status()),
  recover: async (recoveryKey) => stateOf(await hostCommands.data_key_recover({ recoveryKey })),
  recoveryText: () => hostCommands.data_key_recovery(),
};
