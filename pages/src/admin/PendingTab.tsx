import { Hourglass } from "lucide-preact";

/** The place of a tab whose screen is not built into this version yet. */
export function PendingTab({ title, text }: { title: string; text: string }) {
  return (
    <section class="admin-card pending-tab" aria-labelledby="pending-tab-title">
      <span class="pending-tab-icon" aria-hidden="true">
        <Hourglass size={26} />
      </span>
      <h2 id="pending-tab-title">{`${title} — coming next`}</h2>
      <p>{text}</p>
    </section>
  );
}
