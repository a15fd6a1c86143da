import { paidFromDrawer } from "../figures/drawer";
import { formatMoney } from "../reports";
import type { Commission } from "../store/types";
import { EntriesCard, type EntryColumn } from "./EntriesCard";
import { FooterLabel } from "./FooterLabel";

const LINE_PX = 44;

const columns = (sym: string): EntryColumn<Commission>[] => [
  { title: "Person", cell: (c) => c.person_name },
  { title: "Phone", class: "wide-only", cellClass: "wide-only mono", cell: (c) => c.phone },
  { title: "Date", cell: (c) => c.date },
  { title: "Notes", class: "wide-only", cell: (c) => c.notes || "—" },
  { title: "From the drawer", class: "wide-only", cell: (c) => (paidFromDrawer(c) ? "Yes" : "No") },
  {
    title: "Amount",
    class: "num",
    cellClass: "num amount-commission",
    cell: (c) => formatMoney(c.amount, sym),
  },
];

interface Props {
  commissions: readonly Commission[];
  totalCommissions: number;
  currencySymbol: string;
  onDelete: (id: string) => void;
}

/** "🤝 All Commission Entries (n)": each entry with its delete button. */
export function CommissionEntriesCard({
  commissions,
  totalCommissions,
  currencySymbol: sym,
  onDelete,
}: Props) {
  return (
    <EntriesCard
      titleId="report-commissions-title"
      title={`🤝 All Commission Entries (${commissions.length})`}
      empty={{ icon: "🤝", title: "No entries", hint: "No commission entries for this period." }}
      label="All Commission Entries"
      lines={commissions.length}
      lineHeight={LINE_PX}
      maxHeight={400}
      columns={columns(sym)}
      entry={(index) => commissions[index]}
      id={(c) => c.id}
      deleteLabel={(c) => `Delete the commission of ${c.person_name} on ${c.date}`}
      onDelete={onDelete}
      foot={
        <>
          <FooterLabel text="Total" wide={5} narrow={2} />
          <td class="num">{formatMoney(totalCommissions, sym)}</td>
        </>
      }
    />
  );
}
