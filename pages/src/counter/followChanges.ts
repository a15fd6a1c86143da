// Keeps a panel in step with the store: it reads when shown and soon after every change of
// the records it shows. One read runs at a time; changes during a read cause one more read
// after it, told which kinds changed, so the figures shown are never those of an older
// read that happened to end last.

import { useCallback, useEffect, useRef } from "preact/hooks";
import { subscribeToChangedKinds } from "../store/changes";

/** What changed since the last read began: some kinds of record, or anything at all. */
export type Changes = "everything" | ReadonlySet<string>;

export interface Follower {
  /** Reads everything again now, or right after the read under way. */
  refresh(): void;
  /** No more reads; a read under way is not shown. */
  stop(): void;
}

export interface FollowOptions {
  /** The kinds of record the panel shows; changes of others are passed over. */
  concerns?: (kind: string) => boolean;
  subscribe?: (listener: (kind: string | undefined) => void) => () => void;
}

export function followChanges<T>(
  read: (changes: Changes) => Promise<T>,
  show: (value: T) => void,
  { concerns = () => true, subscribe = subscribeToChangedKinds }: FollowOptions = {},
): Follower {
  let pending: Set<string> | "everything" | null = null;
  let running = false;
  let stopped = false;
  // A read failed: what it missed is read whole with the next change, not in a loop now.
  let failedBefore = false;

  const note = (kind: string | undefined) => {
    if (kind === undefined) pending = "everything";
    else if (pending !== "everything") {
      const kinds: Set<string> = pending ?? new Set();
      kinds.add(kind);
      pending = kinds;
    }
  };

  const run = async () => {
    if (stopped || running) return;
    running = true;
    while (pending !== null && !stopped) {
      const changes = pending;
      pending = null;
      try {
        const value = await read(changes);
        if (!stopped) show(value);
      } catch (error) {
        console.warn("[counter] could not read the records", error);
        pending = null;
        failedBefore = true;
        break;
      }
    }
    running = false;
  };

  let readSoon = false;
  const changed = (kind: string | undefined) => {
    if (kind !== undefined && !concerns(kind)) return;
    note(failedBefore ? undefined : kind);
    failedBefore = false;
    if (readSoon) return;
    readSoon = true;
    // The change is announced inside the write that made it: reading on the next task lets
    // that write's caller go on first (a sale hands its ticket to the printer before the
    // screens read anew), and the changes of one turn share one read.
    setTimeout(() => {
      readSoon = false;
      void run();
    }, 0);
  };

  const unsubscribe = subscribe(changed);
  note(undefined);
  void run();
  return {
    refresh: () => changed(undefined),
    stop() {
      stopped = true;
      unsubscribe();
    },
  };
}

/** followChanges for a component's life; returns its refresh. */
export function useFollowChanges<T>(
  read: (changes: Changes) => Promise<T>,
  show: (value: T) => void,
  concerns?: (kind: string) => boolean,
): () => void {
  const latest = useRef({ read, show, concerns });
  latest.current = { read, show, concerns };
  const follower = useRef<Follower | null>(null);

  useEffect(() => {
    const started = followChanges(
      (changes) => latest.current.read(changes),
      (value) => latest.current.show(value),
      { concerns: (kind) => latest.current.concerns?.(kind) ?? true },
    );
    follower.current = started;
    return () => {
      started.stop();
      follower.current = null;
    };
  }, []);

  return useCallback(() => follower.current?.refresh(), []);
}
