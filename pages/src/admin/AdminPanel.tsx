import { useEffect, useState } from "preact/hooks";
import { isSignedIn, signOut, usesDefaultCredentials } from "../store";
import { AdminDashboard } from "./AdminDashboard";
import { AdminLoginForm } from "./AdminLoginForm";
import { SecurePasswordDialog } from "./SecurePasswordDialog";
import "./admin-forms.css";

interface Gate {
  signedIn: boolean;
  mustChangePassword: boolean;
}

const SIGNED_OUT: Gate = { signedIn: false, mustChangePassword: false };

async function mustChange(): Promise<boolean> {
  try {
    return await usesDefaultCredentials();
  } catch (error) {
    // Unreadable credentials are the defaults (the store's rule), so the change is asked for.
    console.error("[admin] the credentials could not be read", error);
    return true;
  }
}

/** The admin console's gate: the sign-in card, or the dashboard (with the forced change over it). */
export function AdminPanel() {
  const [gate, setGate] = useState<Gate | null>(null);
  const [notice, setNotice] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    // Fire and forget: every read in it that can fail is caught.
    void (async () => {
      let signedIn = false;
      try {
        signedIn = await isSignedIn();
      } catch (error) {
        console.error("[admin] the sign-in state could not be read", error);
      }
      const next = signedIn ? { signedIn, mustChangePassword: await mustChange() } : SIGNED_OUT;
      if (live) setGate(next);
    })();
    return () => {
      live = false;
    };
  }, []);

  if (gate === null) return null;

  if (!gate.signedIn) {
    const signedIn = async () => {
      setNotice(null);
      setGate({ signedIn: true, mustChangePassword: await mustChange() });
    };
    return <AdminLoginForm notice={notice} onSignedIn={() => void signedIn()} />;
  }

  const logout = async () => {
    try {
      await signOut();
      setNotice(null);
    } catch (error) {
      console.error("[admin] the stay-signed-in record could not be removed", error);
      setNotice(
        "You are signed out in this window, but the 24-hour sign-in could not be removed from the records. Sign in and log out again.",
      );
    }
    setGate(SIGNED_OUT);
  };

  return (
    <>
      <AdminDashboard onLogout={() => void logout()} locked={gate.mustChangePassword} />
      {gate.mustChangePassword && (
        <SecurePasswordDialog onDone={() => setGate({ ...gate, mustChangePassword: false })} />
      )}
    </>
  );
}
