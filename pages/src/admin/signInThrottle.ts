// Repeated wrong passwords: the first five failures in a row cost nothing extra;
// after that each attempt waits a delay that doubles from one second, up to thirty.
// The count lives as long as the pages, so moving to the counter and back keeps it.

export const FREE_FAILURES = 5;
export const FIRST_DELAY_MS = 1_000;
export const MAX_DELAY_MS = 30_000;

/** The wait before the next attempt after this many failures in a row. */
export function delayAfterFailures(failures: number): number {
  if (failures < FREE_FAILURES) return 0;
  return Math.min(FIRST_DELAY_MS * 2 ** (failures - FREE_FAILURES), MAX_DELAY_MS);
}

export interface SignInThrottle {
  /** Notes a failure; gives the moment (ms since 1970) before which no attempt may start. */
  failed(now: number): number;
  succeeded(): void;
  /** The moment before which no attempt may start; 0 when one may start now. */
  readonly waitUntil: number;
}

export function createSignInThrottle(): SignInThrottle {
  let failures = 0;
  let waitUntil = 0;
  return {
    failed(now) {
      failures += 1;
      const delay = delayAfterFailures(failures);
      waitUntil = delay > 0 ? now + delay : 0;
      return waitUntil;
    },
    succeeded() {
      failures = 0;
      waitUntil = 0;
    },
    get waitUntil() {
      return waitUntil;
    },
  };
}

/** The one throttle of the sign-in card. */
export const signInThrottle = createSignInThrottle();
