// The sales report written by the desktop host with the tickets it reads itself. The command
// answers once the document is saved; meanwhile the page asks how far it has come, and tells
// it to stop when the person presses Cancel (the host then leaves no file of it).

import { fallbackPassphrase, storePassphrase } from "../store/passphrase";
import { hostCommands } from "./hostCommands";
import type { SalesDocuments } from "./platform";

/**
 * How often the page asks how many tickets the host has read. Each answer draws the Reports tab
 * again, which takes the processor from the host's writing: asked every 150 ms, a year of 20,000
 * tickets took a third longer to save in the window.
 */
const PROGRESS_EVERY_MS = 1000;

let documents = 0;

export const hostSalesDocuments: SalesDocuments = {
  async save(plan, { fromDay, toDay }, file, { onTickets, signal } = {}) {
    signal?.throwIfAborted();
    documents += 1;
    const job = `sales-${Date.now()}-${documents}`;
    const cancel = () => void hostCommands.cancel_sales_document({ job }).catch(() => undefined);
    signal?.addEventListener("abort", cancel);
    let ended = false;
    // The pause between two asks ends early when the document does: the answer waits for the
    // following to stop, and a whole pause made every document a second late.
    let wakeEarly = () => {};
    const follow = async () => {
      while (!ended) {
        await new Promise<void>((wake) => {
          const timer = setTimeout(wake, PROGRESS_EVERY_MS);
          wakeEarly = () => {
            clearTimeout(timer);
            wake();
          };
        });
        if (ended) return;
        const progress = await hostCommands.sales_document_progress({ job }).catch(() => null);
        if (progress && !ended) onTickets?.(progress.tickets);
      }
    };
    const following = onTickets ? follow() : Promise.resolve();
    try {
      const written = await hostCommands.save_sales_document({
        job,
        defaultName: file.name,
        plan: JSON.stringify(plan),
        fromDay,
        toDay,
        // The older rows' passphrases, for rows an older version sealed and no rewrite reached.
        passphrases: JSON.stringify([...new Set([storePassphrase(), fallbackPassphrase])]),
      });
      signal?.throwIfAborted();
      return written;
    } finally {
      ended = true;
      wakeEarly();
      signal?.removeEventListener("abort", cancel);
      await following;
    }
  },
};
