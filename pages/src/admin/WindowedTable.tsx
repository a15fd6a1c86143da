import type { ComponentChildren, JSX } from "preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { windowRange, type WindowRange } from "./windowRange";

interface Props {
  /** The table's accessible name. */
  label: string;
  class?: string;
  lines: number;
  /** Every line's height in pixels (the stylesheet holds lines to it). */
  lineHeight: number;
  /** The scrolling area's height limit in pixels. */
  maxHeight: number;
  columns: number;
  head: ComponentChildren;
  foot?: ComponentChildren;
  /** The table row of line `index`. */
  line: (index: number) => JSX.Element;
  /** Told which lines are drawn, so the caller reads what they need. */
  onRange?: (range: WindowRange) => void;
}

/** A table that draws only the lines in view, with space standing for the rest. */
export function WindowedTable(props: Props) {
  const scroller = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [viewport, setViewport] = useState(props.maxHeight);

  useEffect(() => {
    const element = scroller.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setViewport(element.clientHeight || props.maxHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [props.maxHeight]);

  const range = windowRange({
    scrollTop,
    viewportHeight: viewport,
    lineHeight: props.lineHeight,
    lines: props.lines,
  });
  const { onRange } = props;
  useEffect(() => onRange?.(range), [range.start, range.end, onRange]);

  const drawn: JSX.Element[] = [];
  for (let index = range.start; index < range.end; index++) drawn.push(props.line(index));
  const spacer = (height: number, key: string) =>
    height > 0 ? (
      <tr key={key} class="window-spacer" aria-hidden="true" style={{ height: `${height}px` }}>
        <td colSpan={props.columns} />
      </tr>
    ) : null;

  return (
    <div
      ref={scroller}
      class="report-table-scroll"
      style={{ maxHeight: `${props.maxHeight}px` }}
      onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
    >
      <table class={`report-table ${props.class ?? ""}`} aria-label={props.label}>
        <thead>{props.head}</thead>
        <tbody style={{ "--line-height": `${props.lineHeight}px` }}>
          {spacer(range.before, "before")}
          {drawn}
          {spacer(range.after, "after")}
        </tbody>
        {props.foot && <tfoot>{props.foot}</tfoot>}
      </table>
    </div>
  );
}
