// The two Web Storage areas the store still touches: the session area holds the
// sign-in flag, the local area only the records of older versions, read once by
// the import. Tests and the browser checks hand in their own areas.

let localOverride: Storage | undefined;
let sessionOverride: Storage | undefined;

/** Hands the store its storage areas; an area left out goes back to the web view's own. */
export function setStorageAreas(areas: { local?: Storage; session?: Storage }): void {
  localOverride = areas.local;
  sessionOverride = areas.session;
}

function pageArea(name: "localStorage" | "sessionStorage"): Storage {
  if (typeof window === "undefined" || !window[name]) {
    throw new Error(`No ${name} on this page: hand the store a storage area with setStorageAreas.`);
  }
  return window[name];
}

export function localArea(): Storage {
  return localOverride ?? pageArea("localStorage");
}

export function sessionArea(): Storage {
  return sessionOverride ?? pageArea("sessionStorage");
}
