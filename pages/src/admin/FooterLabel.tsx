/**
 * The label cell of a table's footer line, across `wide` columns, or across `narrow`
 * where the narrow window hides some of them.
 */
export function FooterLabel({
  text,
  wide,
  narrow,
}: {
  text: string;
  wide: number;
  narrow: number;
}) {
  if (wide === narrow) {
    return (
      <th scope="row" colSpan={wide}>
        {text}
      </th>
    );
  }
  return (
    <>
      <th scope="row" class="wide-only" colSpan={wide}>
        {text}
      </th>
      <th scope="row" class="narrow-only" colSpan={narrow} aria-hidden="true">
        {text}
      </th>
    </>
  );
}
