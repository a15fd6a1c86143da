// The memory the program's processes hold (the UI process and its web processes), read
// from /proc, and its peak over a stretch of work.

import { readdirSync, readFileSync } from "node:fs";

function parentOf(pid: string): number | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    // The command name may hold spaces; the fields after its closing parenthesis do not.
    return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
  } catch {
    return undefined;
  }
}

function residentKiB(pid: number): number {
  try {
    const match = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

/** The process and every process below it. */
export function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    const parent = parentOf(entry);
    if (parent === undefined) continue;
    children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]!) ?? []));
  return tree;
}

/** Processor time (user and system) the tree has used so far, in ms; clock ticks of 10 ms. */
export function treeCpuMs(root: number): number {
  let ticks = 0;
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      // utime and stime: the 14th and 15th fields of stat, the 12th and 13th after the name.
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return ticks * 10;
}

/** Resident memory of the tree, in MiB. */
export function treeMiB(root: number): number {
  return processTree(root).reduce((sum, pid) => sum + residentKiB(pid), 0) / 1024;
}

/** Samples the tree every 100 ms while `work` runs; gives the work's result, the peak and the start. */
export async function peakDuring<T>(
  root: number,
  work: () => Promise<T>,
): Promise<{ result: T; peakMiB: number; beforeMiB: number }> {
  const beforeMiB = treeMiB(root);
  let peakMiB = beforeMiB;
  const timer = setInterval(() => {
    peakMiB = Math.max(peakMiB, treeMiB(root));
  }, 100);
  try {
    const result = await work();
    peakMiB = Math.max(peakMiB, treeMiB(root));
    return { result, peakMiB, beforeMiB };
  } finally {
    clearInterval(timer);
  }
}
