// The platform the pages run on, as the screens and the store use it.

export { platform, setPlatform } from "./platform";
export type {
  Platform,
  BackupShelf,
  ShelvedBackup,
  ShelvedBackupName,
  SavedFile,
  PlannedDocument,
  StorageFolders,
  DataKeys,
  DataKeyState,
  DataKeyStorage,
  Venue,
  VenueServer,
} from "./platform";
export { CANCELLED_REASON } from "./printing";
export type {
  ChosenPrinter,
  PrintKind,
  PrinterChoice,
  PrinterSource,
  Printing,
  PrintOutcome,
} from "./printing";
export type {
  DataPaths,
  FolderMove,
  SetAside,
  SetAsideRow,
  VenueCounter,
  VenueStatus,
} from "./hostReplies";
