// The pages' data layer: every screen reaches the records through these operations.

export { setStorageAreas } from "./storage";
export { scrambleDeviceId, descrambleDeviceId, storePassphrase } from "./passphrase";
export {
  readValue,
  writeValue,
  encryptEnvelope,
  decryptEnvelope,
  emitChange,
  subscribeToChanges,
  CHANGE_EVENT,
} from "./values";
export { ensureDeviceIdentity } from "./device-identity";
export {
  defaultSettings,
  getSettings,
  saveSettings,
  getTransactions,
  addTransaction,
  deleteTransaction,
  clearTransactions,
  clearTransactionsAndSerials,
  getCommissions,
  addCommission,
  deleteCommission,
  getExpenses,
  addExpense,
  deleteExpense,
} from "./records";
export { localDateString } from "./calendar";
export { nextTicketNumber } from "./serial";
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
export { scheduleMirror, flushMirror, restoreFromMirror, takeSnapshot } from "./mirror";
export {
  buildBackupDocument,
  backupNow,
  silentLocalBackup,
  listBackups,
  restoreBackup,
  deleteBackup,
  BACKUPS_KEPT,
} from "./backups";
export { hasHost, invokeHost } from "./bridge";
export type { HostCommand } from "./bridge";
export type * from "./types";
