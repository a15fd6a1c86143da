import type { Settings } from "../store/types";
import { MAX_PAYEE_NAME, payeeNameProblem, upiIdProblem } from "../printing/upiPayment";

/**
 * The payee of the counter's UPI code. Left empty, the counter shows no code; a wrong ID is
 * said under its field and keeps the settings from being saved.
 */
export function UpiFields(props: { settings: Settings; edit: (p: Partial<Settings>) => void }) {
  const upiId = props.settings.upi_id ?? "";
  const payee = props.settings.upi_payee ?? "";
  const idProblem = upiIdProblem(upiId);
  const nameProblem = idProblem === null ? payeeNameProblem(upiId, payee) : null;
  return (
    <>
      <h2 class="admin-section-title">UPI Payments</h2>
      <p class="admin-note">
        With a UPI ID, the counter shows a QR code of the exact amount when UPI is chosen.
      </p>
      <div class="admin-field-row">
        <div class="admin-field">
          <label for="prices-upi-id">UPI ID</label>
          <input
            id="prices-upi-id"
            type="text"
            value={upiId}
            placeholder="name@bank"
            spellcheck={false}
            autoCapitalize="none"
            aria-invalid={idProblem !== null}
            aria-describedby={idProblem ? "prices-upi-id-error" : undefined}
            onInput={(e) => props.edit({ upi_id: e.currentTarget.value })}
          />
          {idProblem && (
            <p id="prices-upi-id-error" class="admin-form-error" role="alert">
              {idProblem}
            </p>
          )}
        </div>
        <div class="admin-field">
          <label for="prices-upi-payee">Payee name</label>
          <input
            id="prices-upi-payee"
            type="text"
            value={payee}
            maxLength={MAX_PAYEE_NAME}
            placeholder="As the bank knows the payee"
            aria-invalid={nameProblem !== null}
            aria-describedby={nameProblem ? "prices-upi-payee-error" : undefined}
            onInput={(e) => props.edit({ upi_payee: e.currentTarget.value })}
          />
          {nameProblem && (
            <p id="prices-upi-payee-error" class="admin-form-error" role="alert">
              {nameProblem}
            </p>
          )}
        </div>
      </div>
    </>
  );
}
