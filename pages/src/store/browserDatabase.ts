// Small promise helpers over IndexedDB for the store's own browser databases: the
// backups of a plain browser and the seed-format database of older versions.

/** The request's result once it succeeds; its error otherwise. */
export function settled<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error("the browser database failed"));
  });
}

/** Resolves when the transaction has committed; rejects when it aborts. */
export function committed(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error ?? new Error("the browser database gave up the write"));
    tx.onerror = () => undefined;
  });
}

/**
 * Opens the database, creating the one object store (no key path) on first use.
 * Rejects with a text naming the database when the browser refuses it.
 */
export function openKeyValueDatabase(name: string, store: string): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    if (typeof indexedDB === "undefined") {
      reject(new Error(`This browser offers no IndexedDB for "${name}".`));
      return;
    }
    const request = indexedDB.open(name, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(store);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () =>
      reject(
        new Error(`The browser database "${name}" cannot be opened: ${request.error?.message}`),
      );
    request.onblocked = () =>
      reject(new Error(`The browser database "${name}" is held by another window.`));
  });
}

/** Opens the database only when it exists already; null when it does not or cannot be opened. */
export function openExistingDatabase(name: string): Promise<IDBDatabase | null> {
  return new Promise((resolve) => {
    if (typeof indexedDB === "undefined") return resolve(null);
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(name);
    } catch {
      return resolve(null);
    }
    // Version 0 means there was none: undo the creation instead of leaving an empty one.
    request.onupgradeneeded = (event) => {
      if (event.oldVersion === 0) request.transaction?.abort();
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
}
