import { useState } from "preact/hooks";
import { errorText } from "../frame/errorText";
import type { VenueStatus } from "../platform";
import { leaveVenue } from "../store/venue";

type Step = "idle" | "confirming" | "refused";

/**
 * Leave venue, asked once; when the host refuses (writes have not reached the server), its
 * words and the choice to leave anyway.
 */
export function LeaveVenueControl({ onLeft }: { onLeft: (status: VenueStatus) => void }) {
  const [step, setStep] = useState<Step>("idle");
  const [text, setText] = useState("");
  const [busy, setBusy] = useState(false);

  const leave = async (force: boolean) => {
    setBusy(true);
    try {
      onLeft(await leaveVenue(force));
    } catch (error) {
      setText(errorText(error));
      setStep("refused");
      setBusy(false);
    }
  };

  if (step === "idle") {
    return (
      <button
        type="button"
        class="btn btn-outline venue-leave"
        onClick={() => setStep("confirming")}
      >
        Leave venue
      </button>
    );
  }
  const refused = step === "refused";
  return (
    <div class="venue-leave-confirm" role="alertdialog" aria-labelledby="venue-leave-text">
      <p id="venue-leave-text" class={refused ? "admin-form-error" : undefined}>
        {refused
          ? text
          : "Leave the venue? This counter keeps every record it holds, but no longer sends its sales to the venue's server or receives the other counters'."}
      </p>
      <div class="venue-leave-actions">
        <button
          type="button"
          class="btn btn-danger"
          disabled={busy}
          onClick={() => void leave(refused)}
        >
          {refused ? "Leave anyway" : "Yes, leave"}
        </button>
        <button
          type="button"
          class="btn btn-outline"
          disabled={busy}
          onClick={() => setStep("idle")}
        >
          Cancel
        </button>
      </div>
    </div>
  );
}
