import { CircleCheck, Lock, TriangleAlert } from "lucide-preact";
import { useEffect, useState } from "preact/hooks";
import { saveCredentials, verifyPassword } from "../store";
import { NewPasswordFields, noNewPassword, PasswordRow } from "./NewPasswordFields";
import { CHANGE_MIN_LENGTH, credentialsChangeProblem } from "./passwordRules";

interface Message {
  ok: boolean;
  text: string;
}

/** Changes the user name and password; the current password is asked first. */
export function CredentialsForm({ storedUsername }: { storedUsername: string }) {
  const [username, setUsername] = useState(storedUsername);
  const [current, setCurrent] = useState("");
  const [fresh, setFresh] = useState(noNewPassword);
  const [message, setMessage] = useState<Message | null>(null);
  const [checking, setChecking] = useState(false);

  // The stored name arrives after the form is first drawn.
  useEffect(() => setUsername(storedUsername), [storedUsername]);

  const submit = async () => {
    setMessage(null);
    setChecking(true);
    try {
      const problem = await credentialsChangeProblem(
        { current, username, ...fresh },
        verifyPassword,
      );
      if (problem) {
        setMessage({ ok: false, text: problem });
        return;
      }
      await saveCredentials({ username: username.trim(), password: fresh.password });
      setCurrent("");
      setFresh(noNewPassword);
      setMessage({ ok: true, text: "Credentials updated successfully" });
    } catch (failure) {
      console.error("[admin] the credentials were not changed", failure);
      setMessage({
        ok: false,
        text: "The credentials could not be changed: the records cannot be read or written. Nothing was changed.",
      });
    } finally {
      setChecking(false);
    }
  };

  return (
    <div class="credentials-panel">
      <div class="admin-field">
        <label for="credentials-username">New Username</label>
        <input
          id="credentials-username"
          type="text"
          value={username}
          placeholder="admin"
          autoComplete="username"
          autoCapitalize="off"
          spellcheck={false}
          onInput={(e) => setUsername(e.currentTarget.value)}
        />
      </div>
      <PasswordRow
        id="credentials-current"
        label="Current Password"
        value={current}
        onInput={setCurrent}
        placeholder="Current password"
        autoComplete="current-password"
      />
      <NewPasswordFields
        idPrefix="credentials"
        value={fresh}
        onChange={setFresh}
        rule={`At least ${CHANGE_MIN_LENGTH} characters`}
        confirmLabel="Confirm New Password"
        row
      />
      <div class="admin-form-error-slot">
        {message && (
          <p
            class={message.ok ? "admin-form-success" : "admin-form-error"}
            role={message.ok ? "status" : "alert"}
          >
            {message.ok ? (
              <CircleCheck size={16} aria-hidden="true" />
            ) : (
              <TriangleAlert size={16} aria-hidden="true" />
            )}
            {message.text}
          </p>
        )}
      </div>
      <button
        type="button"
        class="btn btn-primary"
        disabled={checking}
        onClick={() => void submit()}
      >
        <Lock size={16} aria-hidden="true" />
        Update Credentials
      </button>
    </div>
  );
}
