/** The text of a thrown value: the host rejects with strings, the store with Errors. */
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  return error instanceof Error ? error.message || error.name : String(error);
}
