// How the window benchmarks hand over their figures: to the file scripts/window-bench.sh
// prints (DUZOV_BENCH_OUT), or to the console when a benchmark is run by hand.

import { appendFileSync } from "node:fs";

export function report(line: string): void {
  const out = process.env.DUZOV_BENCH_OUT;
  if (out) appendFileSync(out, `${line}\n`);
  else console.log(line);
}

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}
