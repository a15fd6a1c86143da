/**
 * Puts a normalised text (upper case, cut short) into the field at once, keeping the
 * caret where the operator was typing, so the field never shows what is not stored.
 */
export function reflectInput(input: HTMLInputElement, text: string): void {
  if (input.value === text) return;
  const caret = Math.min(input.selectionStart ?? text.length, text.length);
  input.value = text;
  input.setSelectionRange(caret, caret);
}
