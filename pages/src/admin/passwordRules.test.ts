import { describe, expect, it } from "vitest";
import { credentialsChangeProblem, forcedChangeProblem } from "./passwordRules";

describe("the forced password change", () => {
  // Each case breaks every check from its own onwards, so only the order picks the message.
  it.each([
    ["  ", "five5", "other", "Username cannot be empty"],
    ["admin", "five5", "other", "Password must be at least 6 characters"],
    ["admin", "sixsix", "sixsiX", "Passwords do not match"],
    ["admin", "sixsix", "sixsix", null],
    [" gate keeper ", "      ", "      ", null],
  ])("user %j, password %j, confirmation %j: %s", (username, password, confirmation, message) => {
    expect(forcedChangeProblem({ username, password, confirmation })).toBe(message);
  });
});

describe("the credentials change form", () => {
  const verify = async (password: string) => password === "right-one";

  it.each([
    ["wrong", "", "abc", "xyz", "Current password is incorrect"],
    ["right-one", "\t", "abc", "xyz", "Username cannot be empty"],
    ["right-one", "admin", "abc", "xyz", "New password must be at least 4 characters"],
    ["right-one", "admin", "abcd", "abce", "Passwords do not match"],
    ["right-one", "admin", "abcd", "abcd", null],
  ])(
    "current %j, user %j, new %j, confirmation %j: %s",
    async (current, username, password, confirmation, message) => {
      expect(
        await credentialsChangeProblem({ current, username, password, confirmation }, verify),
      ).toBe(message);
    },
  );

  it("checks the current password as typed, without trimming it", async () => {
    const seen: string[] = [];
    await credentialsChangeProblem(
      { current: " right-one ", username: "admin", password: "abcd", confirmation: "abcd" },
      async (password) => {
        seen.push(password);
        return false;
      },
    );
    expect(seen).toEqual([" right-one "]);
  });
});
