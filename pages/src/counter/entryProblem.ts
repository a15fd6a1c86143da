// What a panel says when the store refused an entry or a deletion.

export function storeProblem(action: string, error: unknown): string {
  const reason = error instanceof Error ? error.message || error.name : String(error);
  return `${action}: ${reason}`;
}
