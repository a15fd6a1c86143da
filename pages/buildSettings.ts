// Build-time secrets of the pages. Their defaults live here and only here; a build
// takes other values from the DUZOV_* environment variables. A store or database
// file written under one set of values cannot be read under another.

export interface BuildSettings {
  /** 8 characters, upper-case letters and hyphens, put before the device identifier. */
  devicePrefix: string;
  /** 30 characters, used while no device identifier is stored. */
  fallbackPassphrase: string;
  /** 13 ASCII characters that scramble the stored device identifier. */
  scrambleKey: string;
  /** 25 characters, the passphrase of the database file. */
  dbPassphrase: string;
  /** 4 decimal digits, the administrator's password until it is changed. */
  defaultAdminPassword: string;
}

export const defaultBuildSettings: BuildSettings = {
  devicePrefix: "ZQ-DUZOV",
  fallbackPassphrase: "Zuvo-Duzov.Fallback-Store-2025",
  scrambleKey: "duzov-mid-key",
  dbPassphrase: "Morvane-Persist-Db-2025-Z",
  defaultAdminPassword: "1234",
};

interface Rule {
  env: string;
  key: keyof BuildSettings;
  pattern: RegExp;
  what: string;
}

const rules: Rule[] = [
  {
    env: "DUZOV_DEVICE_PREFIX",
    key: "devicePrefix",
    pattern: /^[A-Z-]{8}$/,
    what: "exactly 8 upper-case letters or hyphens",
  },
  {
    env: "DUZOV_FALLBACK_PASSPHRASE",
    key: "fallbackPassphrase",
    pattern: /^[A-Za-z0-9.-]{30}$/,
    what: "exactly 30 letters, digits, hyphens or dots",
  },
  {
    env: "DUZOV_SCRAMBLE_KEY",
    key: "scrambleKey",
    pattern: /^[\x20-\x7e]{13}$/,
    what: "exactly 13 printable ASCII characters",
  },
  {
    env: "DUZOV_DB_PASSPHRASE",
    key: "dbPassphrase",
    pattern: /^[A-Za-z0-9-]{25}$/,
    what: "exactly 25 letters, digits or hyphens",
  },
  {
    env: "DUZOV_DEFAULT_ADMIN_PASSWORD",
    key: "defaultAdminPassword",
    pattern: /^[0-9]{4}$/,
    what: "exactly 4 decimal digits",
  },
];

/** The settings of this build: defaults, overridden by valid DUZOV_* variables; an invalid one stops the build. */
export function resolveBuildSettings(env: Record<string, string | undefined>): BuildSettings {
  const settings: BuildSettings = { ...defaultBuildSettings };
  for (const rule of rules) {
    const value = env[rule.env];
    if (value === undefined || value === "") continue;
    if (!rule.pattern.test(value)) {
      throw new Error(
        `${rule.env} must be ${rule.what} (got ${value.length} characters); fix or unset it and build again.`,
      );
    }
    settings[rule.key] = value;
  }
  for (const rule of rules) {
    if (!rule.pattern.test(settings[rule.key])) {
      throw new Error(`The built-in default of ${rule.env} is not ${rule.what}.`);
    }
  }
  return settings;
}

/** Vite `define` entries that hand the settings to the pages as `__DUZOV_BUILD_SETTINGS__`. */
export function buildSettingsDefine(
  env: Record<string, string | undefined>,
): Record<string, string> {
  return { __DUZOV_BUILD_SETTINGS__: JSON.stringify(resolveBuildSettings(env)) };
}
