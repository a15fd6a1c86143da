import { Check, Save, TriangleAlert } from "lucide-preact";
import type { Dashboard } from "./useDashboard";

/** The Save button of the Prices and Style tabs: it stores the whole edited copy. */
export function SaveSettingsButton({ dashboard }: { dashboard: Dashboard }) {
  const refused = Object.keys(dashboard.priceRefusals).length > 0;
  return (
    <div class="save-settings">
      <button
        type="button"
        class={
          dashboard.saved
            ? "btn save-settings-button saved"
            : "btn btn-primary save-settings-button"
        }
        disabled={refused || dashboard.saving}
        aria-describedby={refused ? "save-settings-refused" : undefined}
        onClick={() => void dashboard.save()}
      >
        {dashboard.saved ? (
          <>
            <Check size={18} aria-hidden="true" />
            Saved!
          </>
        ) : (
          <>
            <Save size={18} aria-hidden="true" />
            Save Settings
          </>
        )}
      </button>
      {refused && (
        <p id="save-settings-refused" class="admin-note">
          Correct the ticket prices marked on the Prices tab before saving.
        </p>
      )}
      {dashboard.saveError && (
        <p class="admin-form-error" role="alert">
          <TriangleAlert size={16} aria-hidden="true" />
          {dashboard.saveError}
        </p>
      )}
    </div>
  );
}
