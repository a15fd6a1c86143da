// The pages' data layer: every screen reaches the records through these operations.
//
// Where records live: each record is one row (rows.ts) of the record database, the
// host's SQLite file inside the desktop host, IndexedDB "zuvo-duzov-records" in a plain
// browser. Rows by kind and id: settings/"local", credentials/"admin", token/"admin",
// messaging/"email"|"sms"|"whatsapp", serial/YYYYMMDD (the count of numbers taken that
// day; at a counter of a venue a day without one counts from the counter's highest number among
// the day's tickets held, see tickets.ts), transaction|commission|expense/the record's UUID (day: the ticket's serial day,
// the entry's date), day_total/YYYYMMDD (the day's ticket figures by payment method,
// voided tickets left out, see dayTotals.ts), ticket_void/the voided ticket's UUID
// (day: the ticket's; at most one per ticket), reprint/a UUID (day: the day of the
// reprint) (see ticketMistakes.ts; a ticket's row never changes, its void and reprints
// are only added), day_close|day_reopen/a UUID (day: the day closed; a sale on a day whose
// newest close no reopen points at is refused, see dayCloses.ts), device/"mid" (the scrambled device identifier, the only body that is
// not an envelope), meta/"seed-import". Every other body is the envelope of the
// record's compact JSON under storePassphrase(). Only the sign-in flag stays in
// sessionStorage.
//
// What is written when: each operation writes its rows in one batch, durable before it
// resolves, through one queue per page; a ticket, its day's serial and its day's total
// go in the same batch, and so do a void and its day's total. Every successful write
// announces "zq-storage-change"; a failed one writes and announces nothing. At start
// (openRecordStore) the records of older versions (local storage and the seed-format
// database) are imported once, then the device identity is settled; a damaged database
// is left untouched.
//
// What a backup holds: with the host, a copy of the whole database made by the host;
// restoring takes back settings, credentials, tickets (with their day totals, voids and
// reprints), commissions and expenses and keeps serials, token, messaging and the
// device row. Without the host (and in the backup files of older versions), a backup is
// the envelope of a document of those records; restoring one drops the day totals,
// which the next read of a period works out again.

export { setStorageAreas } from "./storage";
export { scrambleDeviceId, descrambleDeviceId, storePassphrase } from "./passphrase";
export { encryptEnvelope, decryptEnvelope } from "./values";
export { emitChange, subscribeToChanges, CHANGE_EVENT } from "./changes";
export { ensureDeviceIdentity } from "./deviceIdentity";
export { openRecordStore } from "./openRecordStore";
export type { RecordStoreOpening } from "./openRecordStore";
export { defaultSettings, getSettings, saveSettings } from "./settings";
export {
  getTransactions,
  addTransaction,
  deleteTransaction,
  clearTransactions,
  clearTransactionsAndSerials,
  expectedTicketNumber,
} from "./tickets";
export type { NewTransaction } from "./tickets";
export {
  voidTicket,
  recordReprint,
  getVoids,
  getReprints,
  MAX_REASON_TEXT,
} from "./ticketMistakes";
export { voidReasonText } from "./voidReasons";
export {
  closeDay,
  dayCloseOf,
  getDayCloses,
  getDayReopens,
  lastFloatLeft,
  reopenDay,
  CLOSE_COUNTER,
} from "./dayCloses";
export type { NewDayClose } from "./dayCloses";
export type { VoidRequest } from "./ticketMistakes";
export {
  getTransactionPage,
  countTransactions,
  transactionSpan,
  ticketRowPages,
} from "./ticketPages";
export type { TicketPage, TicketSpan } from "./ticketPages";
export { recordOpener, adoptRecordOpener, openTickets } from "./recordOpener";
export type { RecordOpener } from "./recordOpener";
export { readDayTotals as getDayTotals, calendarDays } from "./dayTotals";
export type { DaySpan, RebuildProgress } from "./dayTotals";
export {
  getCommissions,
  addCommission,
  deleteCommission,
  getExpenses,
  addExpense,
  deleteExpense,
} from "./entries";
export { getMessagingChannel, saveMessagingChannel } from "./messaging";
export type { MessagingChannel } from "./messaging";
export { localDateString } from "./calendar";
export {
  getCredentials,
  saveCredentials,
  verifyPassword,
  signIn,
  signOut,
  isSignedIn,
  usesDefaultCredentials,
  DEFAULT_USERNAME,
} from "./credentials";
export {
  buildBackupDocument,
  backupNow,
  listBackups,
  restoreBackup,
  deleteBackup,
  newestRestorableBackup,
  backupTicketCount,
} from "./backups";
export type { RestoreOutcome, BackupOptions } from "./backups";
export { BACKUPS_KEPT } from "./backupRetention";
export type { DayRange } from "./rows";
export type * from "./types";
export { counterCode } from "./counterCode";
export { startDataKey, recoverDataKey, recoveryKeyText, dataKeyState } from "./dataKey";
export { rewriteOlderRows, watchOlderRows } from "./olderRows";
export type { RewriteProgress } from "./olderRows";
