// Entry of the bundle the records benchmark injects into the real window: the store and
// the report model's summary, as the screens use them, on one global. A copy of the
// store of its own, over the same host bridge as the page's.

import {
  ensureDeviceIdentity,
  openTickets,
  startDataKey,
  getCommissions,
  getExpenses,
  getTransactions,
  localDateString,
  ticketRowPages,
} from "../src/store";
import { hostCommands } from "../src/platform/hostCommands";
import { READ_PAGE_ROWS } from "../src/store/recordIo";
import { buildDeductions } from "../src/reports/ledger";
import { summarise } from "../src/figures/periodFigures";

const inPageStore = {
  ensureDeviceIdentity,
  getTransactions,
  getCommissions,
  getExpenses,
  summarise,
  buildDeductions,
  localDateString,
  openTickets,
  ticketRowPages,
  startDataKey,
  hostCommands,
  readPageRows: READ_PAGE_ROWS,
};

export type InPageStore = typeof inPageStore;

Object.assign(window, { __duzovBenchStore: inPageStore });
