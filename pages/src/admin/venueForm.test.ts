import { describe, expect, it } from "vitest";
import { emptyVenueFields, venueProblems, venueServerOf, type VenueFields } from "./venueForm";

const good: VenueFields = {
  ...emptyVenueFields(),
  host: "venue.lan",
  database: "venue",
  user: "duzov",
  password: " pass word ",
  counter: "G1",
  recoveryKey: "7K2M-Q9XD",
};

describe("the Create and Join venue forms", () => {
  it("start on PostgreSQL's port", () => {
    expect(emptyVenueFields().port).toBe("5432");
  });

  it.each<[name: string, change: Partial<VenueFields>, problems: string[]]>([
    ["everything filled in", {}, []],
    ["a code of four, digits after the letter", { counter: "EAS7" }, []],
    ["the lowest and highest ports", { port: "1" }, []],
    ["the highest port, with spaces", { port: " 65535 " }, []],
    ["port 0", { port: "0" }, ["port"]],
    ["port 65536", { port: "65536" }, ["port"]],
    ["a port with letters", { port: "54a2" }, ["port"]],
    ["a negative port", { port: "-5432" }, ["port"]],
    ["no port", { port: "" }, ["port"]],
    ["a code in small letters", { counter: "g1" }, ["counter"]],
    ["a code starting with a digit", { counter: "1G" }, ["counter"]],
    ["a code of five", { counter: "EAST1" }, ["counter"]],
    ["a code with a dash", { counter: "G-1" }, ["counter"]],
    ["no code", { counter: "" }, ["counter"]],
    [
      "blank address, database and user",
      { host: " ", database: "", user: "" },
      ["host", "database", "user"],
    ],
  ])("%s", (_name, change, problems) => {
    const fields = { ...good, ...change };
    expect(Object.keys(venueProblems(fields, "create")).sort()).toEqual([...problems].sort());
    expect(Object.keys(venueProblems(fields, "join")).sort()).toEqual([...problems].sort());
  });

  it("asks Join for the recovery key, and Create never", () => {
    const fields = { ...good, recoveryKey: "  " };
    expect(venueProblems(fields, "create")).toEqual({});
    expect(venueProblems(fields, "join").recoveryKey).toMatch(/recovery key.*Admin → Backup/);
  });

  it("says what a code and a port must be", () => {
    const problems = venueProblems({ ...good, counter: "g1", port: "0" }, "create");
    expect(problems.counter).toMatch(/1 to 4 capital letters and digits, starting with a letter/);
    expect(problems.port).toMatch(/from 1 to 65535/);
  });

  it("hands the host the server's texts trimmed, and the password as typed", () => {
    expect(venueServerOf({ ...good, host: " venue.lan ", port: " 5433 " })).toEqual({
      host: "venue.lan",
      port: "5433",
      database: "venue",
      user: "duzov",
      password: " pass word ",
    });
  });
});
