import { describe, expect, it } from "vitest";
import { buildSettingsDefine, defaultBuildSettings, resolveBuildSettings } from "./buildSettings";

describe("build settings", () => {
  it("are the defaults when no DUZOV_* variable is set, or one is empty", () => {
    expect(resolveBuildSettings({})).toEqual(defaultBuildSettings);
    expect(resolveBuildSettings({ DUZOV_DB_PASSPHRASE: "" })).toEqual(defaultBuildSettings);
  });

  it("take valid values from the environment", () => {
    const env = {
      DUZOV_DEVICE_PREFIX: "AB-CD-EF",
      DUZOV_FALLBACK_PASSPHRASE: "abcdefghij0123456789.-ABCDEFGH",
      DUZOV_SCRAMBLE_KEY: "key with ~ &!",
      DUZOV_DB_PASSPHRASE: "Abc-0123456789-0123456789",
      DUZOV_DEFAULT_ADMIN_PASSWORD: "9876",
    };
    expect(resolveBuildSettings(env)).toEqual({
      devicePrefix: "AB-CD-EF",
      fallbackPassphrase: "abcdefghij0123456789.-ABCDEFGH",
      scrambleKey: "key with ~ &!",
      dbPassphrase: "Abc-0123456789-0123456789",
      defaultAdminPassword: "9876",
    });
    expect(JSON.parse(buildSettingsDefine(env).__DUZOV_BUILD_SETTINGS__!)).toMatchObject({
      defaultAdminPassword: "9876",
    });
  });

  it.each([
    ["DUZOV_DEVICE_PREFIX", "ab-cd-ef", /DUZOV_DEVICE_PREFIX must be exactly 8 upper-case/],
    ["DUZOV_DEVICE_PREFIX", "ABCDEFGHI", /DUZOV_DEVICE_PREFIX.*got 9 characters/],
    ["DUZOV_FALLBACK_PASSPHRASE", "short", /DUZOV_FALLBACK_PASSPHRASE must be exactly 30/],
    ["DUZOV_FALLBACK_PASSPHRASE", "abcdefghij0123456789_-ABCDEFGH", /DUZOV_FALLBACK_PASSPHRASE/],
    ["DUZOV_SCRAMBLE_KEY", "twelve-chars", /DUZOV_SCRAMBLE_KEY must be exactly 13/],
    ["DUZOV_SCRAMBLE_KEY", "thirteen-chä!", /DUZOV_SCRAMBLE_KEY/],
    ["DUZOV_DB_PASSPHRASE", "Abc.0123456789-0123456789", /DUZOV_DB_PASSPHRASE must be exactly 25/],
    [
      "DUZOV_DEFAULT_ADMIN_PASSWORD",
      "12a4",
      /DUZOV_DEFAULT_ADMIN_PASSWORD must be exactly 4 decimal/,
    ],
    ["DUZOV_DEFAULT_ADMIN_PASSWORD", "12345", /got 5 characters/],
  ])("stop the build when %s is %j", (name, value, message) => {
    expect(() => resolveBuildSettings({ [name]: value })).toThrow(message);
  });

  it("never echo a rejected secret in the message", () => {
    expect(() => resolveBuildSettings({ DUZOV_DB_PASSPHRASE: "my-secret-value" })).toThrow(
      // eslint-disable-next-line @typescript-eslint/no-unsafe-assignment -- vitest types its asymmetric matchers as any
      expect.objectContaining({ message: expect.not.stringContaining("my-secret-value") }),
    );
  });
});
