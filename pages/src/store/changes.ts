// The in-page announcement that records changed: screens re-read what they show.

export const CHANGE_EVENT = "zq-storage-change";

const detachedEvents = new EventTarget();

function pageEvents(): EventTarget {
  return typeof window === "undefined" ? detachedEvents : window;
}

/** key: the kind of record written; absent when several kinds changed at once. */
export function emitChange(key?: string): void {
  pageEvents().dispatchEvent(
    new CustomEvent(CHANGE_EVENT, { detail: key === undefined ? {} : { key } }),
  );
}

/** Calls the listener after every change; returns the function that stops it. */
export function subscribeToChanges(listener: () => void): () => void {
  const target = pageEvents();
  const handler = () => listener();
  target.addEventListener(CHANGE_EVENT, handler);
  return () => target.removeEventListener(CHANGE_EVENT, handler);
}

/**
 * Calls the listener after every change with the kind of record written (undefined
 * when several kinds changed at once); returns the function that stops it.
 */
export function subscribeToChangedKinds(listener: (kind: string | undefined) => void): () => void {
  const target = pageEvents();
  const handler = (event: Event) => {
    const key: unknown = (event as CustomEvent<{ key?: unknown }>).detail?.key;
    listener(typeof key === "string" ? key : undefined);
  };
  target.addEventListener(CHANGE_EVENT, handler);
  return () => target.removeEventListener(CHANGE_EVENT, handler);
}
