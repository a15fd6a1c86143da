import { Lock, TriangleAlert } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { signIn } from "../store";
import { PasswordField } from "./PasswordField";
import { signInThrottle, type SignInThrottle } from "./signInThrottle";
import "./admin-login.css";

/** The pause before every check, so that guessing at the card is slow. */
export const SIGN_IN_PAUSE_MS = 400;

interface Props {
  onSignedIn: () => void;
  /** A note from the gate shown above the form, for instance after a failed sign-out. */
  notice?: string | null;
  throttle?: SignInThrottle;
}

function secondsLeft(until: number): number {
  return Math.max(0, Math.ceil((until - Date.now()) / 1000));
}

/** The sign-in card of the admin console. */
export function AdminLoginForm({ onSignedIn, notice = null, throttle = signInThrottle }: Props) {
  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  const [remember, setRemember] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [waitUntil, setWaitUntil] = useState(() => throttle.waitUntil);
  const [, setTick] = useState(0);
  const live = useRef(true);

  useEffect(
    () => () => {
      live.current = false;
    },
    [],
  );

  // Counts the wait down on the button, once a second.
  const waiting = waitUntil > Date.now();
  useEffect(() => {
    if (!waiting) return;
    const timer = window.setInterval(() => {
      setTick((n) => n + 1);
      if (Date.now() >= waitUntil) {
        window.clearInterval(timer);
        setWaitUntil(0);
      }
    }, 250);
    return () => window.clearInterval(timer);
  }, [waiting, waitUntil]);

  const submit = (event: Event) => {
    event.preventDefault();
    if (busy || waitUntil > Date.now()) return;
    setBusy(true);
    setError(null);
    const check = async () => {
      let ok = false;
      let failure = "Invalid username or password";
      try {
        ok = await signIn(username.trim(), password, remember);
      } catch (problem) {
        console.error("[admin] the sign-in could not be checked", problem);
        failure = "The sign-in could not be checked: the records cannot be read. Try again.";
      }
      if (!live.current) return;
      if (ok) {
        throttle.succeeded();
        onSignedIn();
        return;
      }
      setWaitUntil(throttle.failed(Date.now()));
      setError(failure);
      setBusy(false);
    };
    // Fire and forget: a sign-in that cannot be checked is caught and told in the form.
    window.setTimeout(() => void check(), SIGN_IN_PAUSE_MS);
  };

  const wait = waiting ? secondsLeft(waitUntil) : 0;
  return (
    <div class="login-wrap">
      <div class="login-card">
        <span class="login-icon" aria-hidden="true">
          <Lock size={26} />
        </span>
        <h1 class="login-title">Admin Login</h1>
        <p class="login-lead">Enter your credentials to continue</p>
        {notice && (
          <p class="login-notice" role="status">
            {notice}
          </p>
        )}
        <form class="login-form" aria-label="Admin login form" noValidate onSubmit={submit}>
          <div class="admin-field">
            <label for="login-username">Username</label>
            <input
              id="login-username"
              type="text"
              value={username}
              placeholder="admin"
              autoComplete="username"
              autoCapitalize="off"
              spellcheck={false}
              onInput={(e) => setUsername(e.currentTarget.value)}
            />
          </div>
          <div class="admin-field">
            <label for="login-password">Password</label>
            <PasswordField id="login-password" value={password} onInput={setPassword} />
          </div>
          <label class="login-remember">
            <input
              type="checkbox"
              checked={remember}
              onChange={(e) => setRemember(e.currentTarget.checked)}
            />
            Stay logged in for 24 hours
          </label>
          <div class="login-error-slot">
            {error && (
              <p class="login-error" role="alert">
                <TriangleAlert size={16} aria-hidden="true" />
                {error}
              </p>
            )}
          </div>
          <button
            type="submit"
            class="btn btn-primary login-submit"
            disabled={busy || waiting}
            aria-busy={busy}
          >
            {busy ? (
              <>
                <span class="btn-loading" aria-hidden="true" />
                <span class="sr-only">Checking credentials…</span>
              </>
            ) : waiting ? (
              `Too many attempts — wait ${wait} s`
            ) : (
              "Login"
            )}
          </button>
        </form>
      </div>
    </div>
  );
}
