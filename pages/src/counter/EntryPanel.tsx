import type { ComponentChildren } from "preact";
import { EntryEmptyState } from "./EntryEmptyState";
import { EntryPanelHeader } from "./EntryPanelHeader";
import { EntryTotals } from "./EntryTotals";
import type { EntryPanelView } from "./useEntryPanel";
import "./entry-panel.css";

interface Props {
  panel: EntryPanelView;
  /** The panel's own class beside "entry-panel". */
  class: string;
  icon: string;
  /** The heading, and the panel's accessible name. */
  title: string;
  /** "commission", "expenses": the words of the header button's label. */
  section: string;
  emptyTitle: string;
  emptyHint: string;
  onBodyFocus?: () => void;
  form: ComponentChildren;
  /** The day's entries, shown while there is one. */
  list: ComponentChildren;
}

/** The commission or expense panel: its header, and when open the form, the list and totals. */
export function EntryPanel({ panel, ...props }: Props) {
  const symbol = panel.currency.symbol;
  return (
    <section class={`entry-panel ${props.class}`} aria-label={props.title}>
      <EntryPanelHeader
        icon={props.icon}
        title={props.title}
        section={props.section}
        expanded={panel.expanded}
        total={panel.total}
        entries={panel.entryCount}
        symbol={symbol}
        bodyId={panel.bodyId}
        onToggle={panel.toggle}
      />
      {panel.expanded && (
        <div class="entry-panel-body" id={panel.bodyId} onFocusIn={props.onBodyFocus}>
          {props.form}
          {panel.problem && (
            <p class="entry-problem" role="alert">
              {panel.problem}
            </p>
          )}
          {panel.entryCount > 0 ? (
            <>
              {props.list}
              <EntryTotals
                total={panel.total}
                symbol={symbol}
                exporting={panel.exporting}
                onExport={panel.exportList}
              />
            </>
          ) : (
            <EntryEmptyState icon={props.icon} title={props.emptyTitle} hint={props.emptyHint} />
          )}
        </div>
      )}
    </section>
  );
}
