import { ChevronDown } from "lucide-preact";
import { counted, formatMoney } from "../reports/text";

interface Props {
  icon: string;
  title: string;
  /** "commission", "expenses": the words of the button's label. */
  section: string;
  expanded: boolean;
  total: number;
  entries: number;
  symbol: string;
  bodyId: string;
  onToggle: () => void;
}

/** The header of the commission or expense panel: a button that opens or closes it, with the day's total. */
export function EntryPanelHeader(props: Props) {
  const { expanded, entries } = props;
  const line =
    `Today: ${formatMoney(props.total, props.symbol)}` +
    (entries > 0 ? ` · ${counted(entries, "entry", "entries")}` : "");
  return (
    <button
      type="button"
      class="entry-panel-header"
      aria-expanded={expanded}
      aria-controls={props.bodyId}
      aria-label={`${expanded ? "Collapse" : "Expand"} ${props.section} section`}
      onClick={props.onToggle}
    >
      <span class="entry-panel-icon" aria-hidden="true">
        {props.icon}
      </span>
      <span class="entry-panel-titles">
        <span class="entry-panel-title">{props.title}</span>
        <span class="entry-panel-total">{line}</span>
      </span>
      <ChevronDown
        class={expanded ? "entry-panel-chevron open" : "entry-panel-chevron"}
        size={20}
        aria-hidden="true"
      />
    </button>
  );
}
