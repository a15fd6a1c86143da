import { describe, expect, it } from "vitest";
import { summarise } from "./periodFigures";
import { summaryTiles, type TileFigures, type TileLabels } from "./tiles";
import { sale } from "../testing/reportFixtures";

const summary = summarise([
  sale({
    transaction_date: "2026-03-11T05:00:00.000Z",
    member_count: 3,
    total_amount: 250,
    adult_count: 2,
    child_count: 1,
  }),
  sale({
    transaction_date: "2026-03-11T06:00:00.000Z",
    member_count: 1,
    total_amount: 99.5,
    adult_count: 1,
    payment_method: "upi",
  }),
]);

const words: TileLabels = {
  tickets: "T",
  revenue: "R",
  category: (category, alone) => `${category.key}${alone ? " alone" : ""}`,
  apart: { voided: "V", reprints: "P" },
};

const shown = (figures: TileFigures, labels: TileLabels, mode: "members" | "adult_child") =>
  summaryTiles(figures, mode, "₹", labels).map(
    (t) => `${t.label} ${t.value}${t.money ? " $" : ""}`,
  );

describe("a summary's tiles", () => {
  it.each<[string, TileFigures, TileLabels, "members" | "adult_child", string[]]>([
    ["one category", { summary }, words, "members", ["T 2", "member alone 4", "R ₹349.50 $"]],
    [
      "several categories, in counting order",
      { summary },
      words,
      "adult_child",
      ["T 2", "adult 3", "child 1", "R ₹349.50 $"],
    ],
    [
      "the counts apart after the revenue, once there are any",
      { summary, voided: 2, reprints: 1 },
      words,
      "members",
      ["T 2", "member alone 4", "R ₹349.50 $", "V 2", "P 1"],
    ],
    [
      "no count apart at zero",
      { summary, voided: 0, reprints: 3 },
      words,
      "members",
      ["T 2", "member alone 4", "R ₹349.50 $", "P 3"],
    ],
    [
      "no count apart without its words",
      { summary, voided: 2, reprints: 1 },
      { ...words, apart: undefined },
      "members",
      ["T 2", "member alone 4", "R ₹349.50 $"],
    ],
  ])("%s", (_, figures, labels, mode, expected) => {
    expect(shown(figures, labels, mode)).toEqual(expected);
  });
});
