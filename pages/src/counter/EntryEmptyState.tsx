/** What a panel shows while it has no entry today. */
export function EntryEmptyState(props: { icon: string; title: string; hint: string }) {
  return (
    <div class="entry-empty">
      <span class="entry-empty-icon" aria-hidden="true">
        {props.icon}
      </span>
      <p class="entry-empty-title">{props.title}</p>
      <p class="entry-empty-hint">{props.hint}</p>
    </div>
  );
}
