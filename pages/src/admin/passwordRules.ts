// The checks of the two password forms, each list in the order the operator meets
// its messages: the first check that fails is the one shown.

/** The forced change leaves the four-digit default behind for good. */
export const FORCED_MIN_LENGTH = 6;
export const CHANGE_MIN_LENGTH = 4;

export interface ForcedChange {
  username: string;
  password: string;
  confirmation: string;
}

export interface CredentialsChange extends ForcedChange {
  current: string;
}

/** The message of the first failing check of the forced dialog; null when all pass. */
export function forcedChangeProblem({
  username,
  password,
  confirmation,
}: ForcedChange): string | null {
  if (username.trim() === "") return "Username cannot be empty";
  if (password.length < FORCED_MIN_LENGTH) {
    return `Password must be at least ${FORCED_MIN_LENGTH} characters`;
  }
  if (password !== confirmation) return "Passwords do not match";
  return null;
}

/**
 * The message of the first failing check of the change form; null when all pass.
 * verifyCurrent compares against the stored hash, read at the moment of the check.
 */
export async function credentialsChangeProblem(
  change: CredentialsChange,
  verifyCurrent: (password: string) => Promise<boolean>,
): Promise<string | null> {
  if (!(await verifyCurrent(change.current))) return "Current password is incorrect";
  if (change.username.trim() === "") return "Username cannot be empty";
  if (change.password.length < CHANGE_MIN_LENGTH) {
    return `New password must be at least ${CHANGE_MIN_LENGTH} characters`;
  }
  if (change.password !== change.confirmation) return "Passwords do not match";
  return null;
}
