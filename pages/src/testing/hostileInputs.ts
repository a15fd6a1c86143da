// Texts that have broken stores before: fed to every entry point that takes outside input.
export const hostileTexts: [name: string, text: string][] = [
  ["empty", ""],
  ["white space", " \t\n "],
  ["a huge number", "1e309"],
  ["NaN", "NaN"],
  ["markup", '<script>alert("x")</script>'],
  ["quotes and backslashes", `"'\\"\\\\`],
  ["emoji and combining marks", "🎟️👨‍👩‍👧 é"],
  ["a lone surrogate", "\ud800"],
  ["a NUL byte", "a\u0000b"],
  ["the tag itself", "ZQ1:"],
  ["a salted header", "U2FsdGVkX1"],
  ["a long text", "x".repeat(100_000)],
];
