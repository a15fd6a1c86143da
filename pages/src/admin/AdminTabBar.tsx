import {
  ChartColumn,
  Database,
  Network,
  Palette,
  Send,
  Settings as Gear,
  type LucideIcon,
} from "lucide-preact";
import { useRef } from "preact/hooks";
import type { TabId } from "./useDashboard";

interface TabEntry {
  id: TabId;
  label: string;
  Icon: LucideIcon;
}

export const TABS: readonly TabEntry[] = [
  { id: "prices", label: "Prices", Icon: Gear },
  { id: "style", label: "Style", Icon: Palette },
  { id: "reports", label: "Reports", Icon: ChartColumn },
  { id: "backup", label: "Backup", Icon: Database },
  { id: "messaging", label: "Messaging", Icon: Send },
  { id: "counters", label: "Counters", Icon: Network },
];

export const tabId = (id: TabId) => `admin-tab-${id}`;
export const panelId = (id: TabId) => `admin-panel-${id}`;

/** Six equal tabs; the arrow keys move between them. */
export function AdminTabBar({ tab, onSelect }: { tab: TabId; onSelect: (tab: TabId) => void }) {
  const bar = useRef<HTMLDivElement>(null);

  const onKeyDown = (e: KeyboardEvent) => {
    const step = { ArrowRight: 1, ArrowLeft: -1 }[e.key];
    if (step === undefined) return;
    e.preventDefault();
    const index = TABS.findIndex((t) => t.id === tab);
    const next = TABS[(index + step + TABS.length) % TABS.length]!;
    onSelect(next.id);
    bar.current?.querySelector<HTMLElement>(`#${tabId(next.id)}`)?.focus();
  };

  return (
    <div ref={bar} class="admin-tab-bar" role="tablist" aria-label="Admin sections">
      {TABS.map(({ id, label, Icon }) => (
        <button
          key={id}
          id={tabId(id)}
          type="button"
          role="tab"
          class={id === tab ? "admin-tab active" : "admin-tab"}
          aria-selected={id === tab}
          aria-controls={panelId(id)}
          tabIndex={id === tab ? 0 : -1}
          onClick={() => onSelect(id)}
          onKeyDown={onKeyDown}
        >
          <Icon size={18} aria-hidden="true" />
          <span>{label}</span>
        </button>
      ))}
    </div>
  );
}
