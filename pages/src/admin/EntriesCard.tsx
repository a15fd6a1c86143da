import { Trash2 } from "lucide-preact";
import type { ComponentChildren } from "preact";
import { EmptyCard } from "./EmptyCard";
import { WindowedTable } from "./WindowedTable";
import type { WindowRange } from "./windowRange";

/** A column of an entries table: its heading, and what it shows of each entry. */
export interface EntryColumn<T> {
  title: string;
  /** The heading's class ("wide-only", "num"); the cells' too unless cellClass says otherwise. */
  class?: string;
  cellClass?: string;
  cell: (entry: T) => ComponentChildren;
}

interface Props<T> {
  /** The heading's id: it names the card. */
  titleId: string;
  title: string;
  /** Beside the heading: its exports or Clear All. */
  actions?: ComponentChildren;
  /** Between the heading and the table: what went wrong. */
  notice?: ComponentChildren;
  empty: { icon: string; title: string; hint: string };
  /** The table's accessible name. */
  label: string;
  class?: string;
  lines: number;
  lineHeight: number;
  maxHeight: number;
  onRange?: (range: WindowRange) => void;
  columns: readonly EntryColumn<T>[];
  /** The entry of line `index`, or undefined while it is still being read. */
  entry: (index: number) => T | undefined;
  id: (entry: T) => string;
  /** The accessible name of the entry's delete button. */
  deleteLabel: (entry: T) => string;
  onDelete: (id: string) => void;
  /** The footer line's cells, but for the one under the delete buttons. */
  foot: ComponentChildren;
}

/** A Reports card listing the period's entries in a windowed table, each with its delete button. */
export function EntriesCard<T>(props: Props<T>) {
  // What is left in `table` is the windowed table's own.
  const {
    titleId,
    title,
    actions,
    notice,
    empty,
    columns,
    entry,
    id,
    deleteLabel,
    onDelete,
    foot,
    ...table
  } = props;
  const heading = (
    <h2 id={titleId} class="admin-section-title">
      {title}
    </h2>
  );
  const width = columns.length + 1;
  return (
    <section class="admin-card report-card" aria-labelledby={titleId}>
      {actions === undefined ? (
        heading
      ) : (
        <div class="report-card-head">
          {heading}
          {actions}
        </div>
      )}
      {notice}
      {table.lines === 0 ? (
        <EmptyCard {...empty} />
      ) : (
        <WindowedTable
          {...table}
          columns={width}
          head={
            <tr>
              {columns.map((column) => (
                <th key={column.title} scope="col" class={column.class}>
                  {column.title}
                </th>
              ))}
              <th scope="col">
                <span class="sr-only">Delete</span>
              </th>
            </tr>
          }
          line={(index) => {
            const shown = entry(index);
            if (shown === undefined) {
              return (
                <tr key={`waiting-${index}`} class="report-line-waiting">
                  <td colSpan={width}>…</td>
                </tr>
              );
            }
            const key = id(shown);
            return (
              <tr key={key}>
                {columns.map((column) => (
                  <td key={column.title} class={column.cellClass ?? column.class}>
                    {column.cell(shown)}
                  </td>
                ))}
                <td class="delete-cell">
                  <button
                    type="button"
                    class="line-delete"
                    aria-label={deleteLabel(shown)}
                    onClick={() => onDelete(key)}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                </td>
              </tr>
            );
          }}
          foot={
            <tr>
              {foot}
              <td />
            </tr>
          }
        />
      )}
    </section>
  );
}
