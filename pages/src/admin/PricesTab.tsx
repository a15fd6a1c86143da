import { CircleCheck } from "lucide-preact";
import { useState } from "preact/hooks";
import { platform } from "../platform";
import { defaultSettings } from "../store";
import { COUNTING_MODES, countingMode, type PriceField } from "../store/countingModes";
import type { MemberMode, Settings } from "../store/types";
import { CredentialsForm } from "./CredentialsForm";
import { backupName, backupPlace } from "./modeSwitch";
import { ModeSwitchDialog } from "./ModeSwitchDialog";
import { PriceInput } from "./PriceInput";
import { currencyCode } from "./priceRules";
import { reflectInput } from "./reflectInput";
import { UpiFields } from "./UpiFields";
import { SaveSettingsButton } from "./SaveSettingsButton";
import type { Dashboard } from "./useDashboard";
import "./prices-tab.css";

function priceOf(settings: Settings, field: PriceField): number {
  const value: unknown = settings[field];
  return typeof value === "number" && Number.isFinite(value) ? value : defaultSettings[field];
}

function ModeCards({
  current,
  onChoose,
}: {
  current: MemberMode;
  onChoose: (m: MemberMode) => void;
}) {
  return (
    <div class="mode-cards" role="radiogroup" aria-label="Member Count Mode">
      {COUNTING_MODES.map(({ mode, label, description }) => {
        const selected = mode === current;
        return (
          <button
            key={mode}
            type="button"
            role="radio"
            aria-checked={selected}
            class={selected ? "mode-card selected" : "mode-card"}
            onClick={() => {
              if (!selected) onChoose(mode);
            }}
          >
            <span class="mode-dot" aria-hidden="true" />
            <span class="mode-text">
              <span class="mode-label">{label}</span>
              <span class="mode-description">{description}</span>
            </span>
          </button>
        );
      })}
    </div>
  );
}

/** Currency, counting mode, ticket prices, and the credentials form. */
export function PricesTab({ dashboard }: { dashboard: Dashboard }) {
  const [pendingMode, setPendingMode] = useState<MemberMode | null>(null);
  const [switchNote, setSwitchNote] = useState<string | null>(null);
  const { settings, edit } = dashboard;
  if (!settings) return null;
  const entry = countingMode(settings.member_mode);
  const symbol = settings.currency_symbol;
  const columns = entry.categories.length;

  return (
    <section class="admin-card" aria-label="Prices">
      <h2 class="admin-section-title">Currency</h2>
      <div class="admin-field-row">
        <div class="admin-field">
          <label for="prices-currency">Currency Code</label>
          <input
            id="prices-currency"
            type="text"
            value={settings.currency}
            placeholder="INR"
            autoCapitalize="characters"
            spellcheck={false}
            onInput={(e) => {
              const code = currencyCode(e.currentTarget.value);
              reflectInput(e.currentTarget, code);
              edit({ currency: code });
            }}
          />
        </div>
        <div class="admin-field">
          <label for="prices-symbol">Currency Symbol</label>
          <input
            id="prices-symbol"
            type="text"
            value={symbol}
            placeholder="Rs."
            spellcheck={false}
            onInput={(e) => edit({ currency_symbol: e.currentTarget.value })}
          />
        </div>
      </div>

      <h2 class="admin-section-title">Member Count Mode</h2>
      <p class="admin-note">
        Choose how members are counted per ticket. Changing mode will clear all transaction data.
      </p>
      <ModeCards
        current={entry.mode}
        onChoose={(mode) => {
          setSwitchNote(null);
          setPendingMode(mode);
        }}
      />
      {switchNote && (
        <p class="admin-form-success mode-switch-note" role="status">
          <CircleCheck size={16} aria-hidden="true" />
          {switchNote}
        </p>
      )}

      <h2 class="admin-section-title">Ticket Prices</h2>
      <div class={`admin-field-row price-fields price-fields-${columns}`}>
        {entry.categories.map(({ priceField, icon, singular }) => (
          <PriceInput
            key={priceField}
            field={priceField}
            label={`${icon} ${singular} — ${symbol}`}
            value={priceOf(settings, priceField)}
            refusal={dashboard.priceRefusals[priceField] ?? null}
            onPrice={(value) => edit({ [priceField]: value })}
            onRefusal={(refusal) => dashboard.setPriceRefusal(priceField, refusal)}
          />
        ))}
      </div>

      <UpiFields settings={settings} edit={edit} />

      <SaveSettingsButton dashboard={dashboard} />

      <h2 class="admin-section-title">Change Login Credentials</h2>
      <CredentialsForm storedUsername={dashboard.username} />

      {pendingMode && (
        <ModeSwitchDialog
          mode={pendingMode}
          edited={settings}
          place={backupPlace(platform().folders !== null, dashboard.dataPaths)}
          onCancel={() => setPendingMode(null)}
          onSwitched={(stored, backup) => {
            dashboard.replaceSettings(stored);
            dashboard.refreshBackups();
            setPendingMode(null);
            setSwitchNote(
              `Switched to ${countingMode(stored.member_mode).label}. The cleared transactions are kept in ${backupName(backup)}, ${backupPlace(platform().folders !== null, dashboard.dataPaths)}.`,
            );
          }}
        />
      )}
    </section>
  );
}
