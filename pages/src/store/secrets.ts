// The build's secrets, fixed when the pages are built (pages/buildSettings.ts).
// Every other module takes them from here.

const build = __DUZOV_BUILD_SETTINGS__;

/** Put before the device identifier in the record passphrase. */
export const devicePassphrasePrefix: string = build.devicePrefix;
/** The record passphrase while no device identifier is stored. */
export const fallbackPassphrase: string = build.fallbackPassphrase;
/** XOR key of the stored device identifier. */
export const deviceIdScrambleKey: string = build.scrambleKey;
/** Passphrase of the database file. */
export const databasePassphrase: string = build.dbPassphrase;
/** The administrator's password until it is changed. */
export const defaultAdminPassword: string = build.defaultAdminPassword;
