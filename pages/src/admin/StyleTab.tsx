import { platform } from "../platform";
import { TicketPrinterRow } from "../printing/TicketPrinterRow";
import type { Settings } from "../store/types";
import { LogoField } from "./LogoField";
import { OptionSwitch } from "./OptionSwitch";
import { SaveSettingsButton } from "./SaveSettingsButton";
import { TicketPreview } from "./TicketPreview";
import type { Dashboard } from "./useDashboard";
import "./style-tab.css";

type TextKey = "header_top" | "header_title" | "header_bottom" | "ticket_title" | "ticket_subtitle";
type ColorKey = "primary_color" | "background_color" | "text_color";

const HEADER_LINES: readonly { key: TextKey; label: string; placeholder: string }[] = [
  { key: "header_top", label: "Top line (small)", placeholder: "Welcome to" },
  { key: "header_title", label: "Middle line (large title)", placeholder: "Ticket Counter" },
  { key: "header_bottom", label: "Bottom line (small)", placeholder: "Quick & easy ticketing" },
];

const COLORS: readonly { key: ColorKey; label: string }[] = [
  { key: "primary_color", label: "Primary (header & members)" },
  { key: "background_color", label: "Ticket background" },
  { key: "text_color", label: "Text color" },
];

export const FONT_FAMILIES = [
  "Nunito, Arial, sans-serif",
  "Arial, sans-serif",
  "Georgia, serif",
  "Courier New, monospace",
  "Verdana, sans-serif",
  "Tahoma, sans-serif",
] as const;

function TextInput(props: {
  id: string;
  label: string;
  value: string;
  placeholder?: string;
  onInput: (value: string) => void;
}) {
  return (
    <div class="admin-field">
      <label for={props.id}>{props.label}</label>
      <input
        id={props.id}
        type="text"
        value={props.value}
        placeholder={props.placeholder}
        onInput={(e) => props.onInput(e.currentTarget.value)}
      />
    </div>
  );
}

function StyleSettings({ settings, edit }: { settings: Settings; edit: Dashboard["edit"] }) {
  return (
    <>
      <h2 class="admin-section-title">Site Header (3 Lines)</h2>
      <p class="admin-note">Shown in the page header and printed on every ticket.</p>
      {HEADER_LINES.map(({ key, label, placeholder }) => (
        <TextInput
          key={key}
          id={`style-${key}`}
          label={label}
          value={settings[key]}
          placeholder={placeholder}
          onInput={(value) => edit({ [key]: value })}
        />
      ))}

      <h2 class="admin-section-title">Ticket Content</h2>
      <div class="admin-field-row">
        <TextInput
          id="style-ticket_title"
          label="Title"
          value={settings.ticket_title}
          placeholder="Duzov Ticket"
          onInput={(value) => edit({ ticket_title: value })}
        />
        <TextInput
          id="style-ticket_subtitle"
          label="Subtitle"
          value={settings.ticket_subtitle ?? ""}
          placeholder="Welcome!"
          onInput={(value) => edit({ ticket_subtitle: value })}
        />
      </div>
      <LogoField value={settings.logo_url} onChange={(logo_url) => edit({ logo_url })} />
      <TextInput
        id="style-footer_text"
        label="Footer Text"
        value={settings.footer_text}
        onInput={(value) => edit({ footer_text: value })}
      />

      <h2 class="admin-section-title">Display Options</h2>
      <OptionSwitch
        label="Show date & time"
        checked={settings.show_date_time}
        onChange={(show_date_time) => edit({ show_date_time })}
      />
      <OptionSwitch
        label="Show ticket number (YYYYMMDD-ZUVO-001)"
        checked={settings.show_ticket_number}
        onChange={(show_ticket_number) => edit({ show_ticket_number })}
      />

      <h2 class="admin-section-title">Colors</h2>
      <div class="color-panel">
        {COLORS.map(({ key, label }) => (
          <div key={key} class="color-row">
            <label for={`style-${key}`}>{label}</label>
            <code class="color-value">{settings[key]}</code>
            <input
              id={`style-${key}`}
              type="color"
              value={settings[key]}
              onInput={(e) => edit({ [key]: e.currentTarget.value })}
            />
          </div>
        ))}
      </div>

      <h2 class="admin-section-title">Font</h2>
      <div class="admin-field">
        <label for="style-font">Font Family</label>
        <select
          id="style-font"
          value={settings.font_family}
          onChange={(e) => edit({ font_family: e.currentTarget.value })}
        >
          {FONT_FAMILIES.map((family) => (
            <option key={family} value={family}>
              {family.split(",")[0]}
            </option>
          ))}
        </select>
      </div>
    </>
  );
}

/** The ticket's look, beside a preview that follows every keystroke. */
export function StyleTab({ dashboard }: { dashboard: Dashboard }) {
  const { settings } = dashboard;
  if (!settings) return null;
  const { printers } = platform().printing;
  return (
    <div class="style-tab">
      <section class="admin-card" aria-label="Ticket style">
        <StyleSettings settings={settings} edit={dashboard.edit} />
        {printers && (
          <>
            <h2 class="admin-section-title">Printing</h2>
            <TicketPrinterRow settings={settings} printers={printers} />
          </>
        )}
        <SaveSettingsButton dashboard={dashboard} />
      </section>
      <section class="admin-card preview-card" aria-labelledby="preview-title">
        <h2 id="preview-title" class="preview-title">
          Live Ticket Preview
        </h2>
        <TicketPreview settings={settings} />
      </section>
    </div>
  );
}
