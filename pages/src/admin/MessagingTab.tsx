import { TriangleAlert } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import type { MessagingChannel } from "../store";
import { EmailCard } from "./EmailCard";
import { errorText } from "../frame/errorText";
import { saveChannel } from "./messagingChannels";
import { SmsCard } from "./SmsCard";
import type { Dashboard } from "./useDashboard";
import { WhatsAppCard } from "./WhatsAppCard";
import "./messaging-tab.css";

/** How long "Saved" stands on the card that was saved. */
export const CHANNEL_SAVED_MS = 2000;

export interface CardSaving {
  saved: boolean;
  saving: boolean;
  failure: string | null;
  onSave: () => void;
}

/** Settings of three messaging channels, kept for a later release; nothing is sent. */
export function MessagingTab({ dashboard }: { dashboard: Dashboard }) {
  const [savedChannel, setSavedChannel] = useState<MessagingChannel | null>(null);
  const [saving, setSaving] = useState<MessagingChannel | null>(null);
  const [failure, setFailure] = useState<{ channel: MessagingChannel; text: string } | null>(null);
  const timer = useRef<number | undefined>(undefined);
  const live = useRef(true);
  useEffect(
    () => () => {
      live.current = false;
      window.clearTimeout(timer.current);
    },
    [],
  );

  const { channels, setChannel } = dashboard;
  if (!channels) return null;

  const save = async <C extends MessagingChannel>(channel: C) => {
    setSaving(channel);
    setFailure(null);
    try {
      const written = await saveChannel(channel, channels[channel]);
      if (!live.current) return;
      setChannel(channel, written);
      setSavedChannel(channel);
      window.clearTimeout(timer.current);
      timer.current = window.setTimeout(
        () => live.current && setSavedChannel(null),
        CHANNEL_SAVED_MS,
      );
    } catch (error) {
      console.error(`[admin] the ${channel} settings were not saved`, error);
      if (live.current) {
        setFailure({ channel, text: `Not saved: ${errorText(error)}. Try again.` });
      }
    } finally {
      if (live.current) setSaving(null);
    }
  };

  const savingOf = <C extends MessagingChannel>(channel: C): CardSaving => ({
    saved: savedChannel === channel,
    saving: saving === channel,
    failure: failure?.channel === channel ? failure.text : null,
    // Fire and forget: a failed save is caught and shown on the card.
    onSave: () => void save(channel),
  });

  return (
    <div class="messaging-tab">
      <div class="messaging-banner" role="note">
        <TriangleAlert size={20} aria-hidden="true" />
        <div>
          <strong>Coming Soon — Messaging Channels</strong>
          <p>
            Email, SMS (DLT), and WhatsApp delivery will be enabled in upcoming releases. You can
            pre-fill credentials below so they're ready when each channel goes live. Nothing is sent
            while channels remain disabled.
          </p>
        </div>
      </div>
      <EmailCard
        record={channels.email}
        onChange={(record) => setChannel("email", record)}
        saving={savingOf("email")}
      />
      <SmsCard
        record={channels.sms}
        onChange={(record) => setChannel("sms", record)}
        saving={savingOf("sms")}
      />
      <WhatsAppCard
        record={channels.whatsapp}
        onChange={(record) => setChannel("whatsapp", record)}
        saving={savingOf("whatsapp")}
      />
    </div>
  );
}
