// Whether the first start's folder dialog is up. Another dialog of the start waits for it to
// close: two modal dialogs at once would fight over the keyboard, and the one beneath would
// be taken for shown when it was never seen.

import { createContext } from "preact";

export const FolderChoiceOpen = createContext(false);
