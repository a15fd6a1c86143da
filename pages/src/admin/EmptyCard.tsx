/** What a card of the Reports or Backup tab shows while it has nothing to list. */
export function EmptyCard(props: { icon: string; title: string; hint: string }) {
  return (
    <div class="admin-empty" role="status">
      <span class="admin-empty-icon" aria-hidden="true">
        {props.icon}
      </span>
      <p class="admin-empty-title">{props.title}</p>
      <p class="admin-empty-hint">{props.hint}</p>
    </div>
  );
}
