import { useEffect, useState } from "preact/hooks";
import { localDateString } from "../store";
import { knownCounterCode } from "../store/counterCode";
import { ticketNumber } from "../store/ticketNumbers";
import type { Settings } from "../store/types";
import { formatMoney } from "../reports/text";
import "./ticket-preview.css";

/** The sample party of the preview, whatever the counting mode. */
const SAMPLE_MEMBERS = 3;

/** A mock-up of a ticket drawn from the edited settings: three members at the member price. */
export function TicketPreview({ settings }: { settings: Settings }) {
  const [logoFailed, setLogoFailed] = useState(false);
  useEffect(() => setLogoFailed(false), [settings.logo_url]);

  const now = new Date();
  const [year, month, day] = localDateString(now).split("-");
  const symbol = settings.currency_symbol;
  const price = Number(settings.member_price) || 0;
  const total = formatMoney(price * SAMPLE_MEMBERS, symbol);
  const title = settings.ticket_title || "Duzov Ticket";
  const primary = { color: settings.primary_color };

  return (
    <div
      class="ticket-preview"
      style={{
        fontFamily: settings.font_family,
        background: settings.background_color,
        color: settings.text_color,
      }}
    >
      <div class="tp-header">
        <div class="tp-header-top">{settings.header_top}</div>
        <div class="tp-header-title" style={primary}>
          {settings.header_title}
        </div>
        <div class="tp-header-bottom">{settings.header_bottom}</div>
      </div>
      <div class="tp-title-block">
        {settings.logo_url && !logoFailed && (
          <img
            class="tp-logo"
            src={settings.logo_url}
            alt={`${settings.ticket_title || "Ticket"} logo`}
            onError={() => setLogoFailed(true)}
          />
        )}
        <div class="tp-title" style={primary}>
          {title}
        </div>
        {settings.ticket_subtitle && <div class="tp-subtitle">{settings.ticket_subtitle}</div>}
      </div>
      <div class="tp-body">
        <div class="tp-rule" />
        {settings.show_ticket_number && (
          <div class="tp-row">
            <span class="tp-label">Ticket No.</span>
            <span class="tp-mono">
              {ticketNumber(`${year}${month}${day}`, 1, knownCounterCode())}
            </span>
          </div>
        )}
        {settings.show_date_time && (
          <>
            <div class="tp-row">
              <span class="tp-label">Date</span>
              <span>{`${day}/${month}/${year}`}</span>
            </div>
            <div class="tp-row">
              <span class="tp-label">Time</span>
              <span>{now.toTimeString().slice(0, 8)}</span>
            </div>
          </>
        )}
        <div class="tp-rule" />
        <div class="tp-tile">
          <div class="tp-tile-count" style={primary}>
            {SAMPLE_MEMBERS}
          </div>
          <div class="tp-tile-word">Members</div>
        </div>
        <div class="tp-rule" />
        <div class="tp-row tp-line">
          <span>{`${SAMPLE_MEMBERS} Members × ${formatMoney(price, symbol)}`}</span>
          <span>{`= ${total}`}</span>
        </div>
        <div class="tp-rule" />
        <div class="tp-row">
          <span class="tp-label">Total Amount</span>
          <span class="tp-total" style={primary}>
            {total}
          </span>
        </div>
      </div>
      {settings.footer_text && <div class="tp-footer">{settings.footer_text}</div>}
    </div>
  );
}
