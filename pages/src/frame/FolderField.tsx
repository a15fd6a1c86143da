import { FolderOpen } from "lucide-preact";
import type { StorageFolders } from "../platform";

/** Where the field stands: an admin card, or the first start's storage dialog (each styles it). */
export type FolderFieldLook = "card" | "dialog";

const LOOKS: Record<
  FolderFieldLook,
  { field: string; row: string; input?: string; button: string; icon: number }
> = {
  card: {
    field: "admin-field",
    row: "folder-row",
    input: "folder-path",
    button: "folder-pick",
    icon: 17,
  },
  dialog: { field: "storage-field", row: "storage-field-row", button: "storage-browse", icon: 18 },
};

interface Props {
  id: string;
  label: string;
  value: string;
  folders: Pick<StorageFolders, "pick">;
  /** Takes the folder the person picked; a cancelled or failed pick leaves the field as it was. */
  onPick: (path: string) => void;
  look: FolderFieldLook;
  placeholder?: string;
  disabled?: boolean;
}

/** A folder shown as its path, with a button that asks the person for another. */
export function FolderField(props: Props) {
  const look = LOOKS[props.look];
  const pick = async () => {
    try {
      const path = await props.folders.pick();
      if (path !== null && path !== "") props.onPick(path);
    } catch (error) {
      console.warn("[storage] the folder picker failed", error);
    }
  };
  return (
    <div class={look.field}>
      <label for={props.id}>{props.label}</label>
      <div class={look.row}>
        <input
          id={props.id}
          class={look.input}
          type="text"
          readOnly
          value={props.value}
          placeholder={props.placeholder}
          title={props.value || undefined}
        />
        <button
          type="button"
          class={`btn btn-outline ${look.button}`}
          title="Browse"
          aria-label={`Browse for the ${props.label.toLowerCase()}`}
          disabled={props.disabled}
          onClick={() => void pick()}
        >
          <FolderOpen size={look.icon} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
