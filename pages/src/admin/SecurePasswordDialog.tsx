import { TriangleAlert } from "lucide-preact";
import { useState } from "preact/hooks";
import { saveCredentials } from "../store";
import { Modal } from "../frame/Modal";
import { NewPasswordFields, noNewPassword } from "./NewPasswordFields";
import { FORCED_MIN_LENGTH, forcedChangeProblem } from "./passwordRules";

/** Demands a new password while the default credentials are in force; it cannot be dismissed. */
export function SecurePasswordDialog({ onDone }: { onDone: () => void }) {
  const [username, setUsername] = useState("admin");
  const [fresh, setFresh] = useState(noNewPassword);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const submit = async () => {
    const problem = forcedChangeProblem({ username, ...fresh });
    setError(problem);
    if (problem) return;
    setSaving(true);
    try {
      await saveCredentials({ username: username.trim(), password: fresh.password });
    } catch (failure) {
      console.error("[admin] the new credentials were not stored", failure);
      setError("The new password could not be saved: the records cannot be written. Try again.");
      setSaving(false);
      return;
    }
    onDone();
  };

  return (
    <Modal labelledBy="secure-password-title" describedBy="secure-password-text" shade={0.6}>
      <span class="admin-modal-icon admin-modal-icon-warning" aria-hidden="true">
        <TriangleAlert size={24} />
      </span>
      <h2 id="secure-password-title">Set a Secure Password</h2>
      <p id="secure-password-text" class="admin-modal-text">
        Default credentials detected. Set a unique password before accessing the admin panel.
      </p>
      {/* Enter does not submit: the password is set only by the button. */}
      <div class="admin-modal-fields">
        <div class="admin-field">
          <label for="secure-username">Username</label>
          <input
            id="secure-username"
            type="text"
            value={username}
            autoComplete="username"
            autoCapitalize="off"
            spellcheck={false}
            onInput={(e) => setUsername(e.currentTarget.value)}
          />
        </div>
        <NewPasswordFields
          idPrefix="secure"
          value={fresh}
          onChange={setFresh}
          rule={`Minimum ${FORCED_MIN_LENGTH} characters`}
          confirmLabel="Confirm Password"
        />
        <div class="admin-form-error-slot">
          {error && (
            <p class="admin-form-error" role="alert">
              <TriangleAlert size={16} aria-hidden="true" />
              {error}
            </p>
          )}
        </div>
        <button
          type="button"
          class="btn btn-primary"
          disabled={saving}
          onClick={() => void submit()}
        >
          Set Password & Continue
        </button>
      </div>
    </Modal>
  );
}
