import { useVenueLine } from "./useVenueLine";
import "./venue-line.css";

/** One quiet line while the venue's server is away; nothing otherwise. */
export function VenueLine() {
  const line = useVenueLine();
  if (line === null) return null;
  return (
    <p class="venue-line" role="status">
      {line}
    </p>
  );
}
