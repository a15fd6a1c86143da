/// <reference types="vite/client" />

declare const __DUZOV_BUILD_SETTINGS__: {
  devicePrefix: string;
  fallbackPassphrase: string;
  scrambleKey: string;
  dbPassphrase: string;
  defaultAdminPassword: string;
};

interface DuzovHostBridge {
  invoke(command: string, args?: Record<string, string>): Promise<unknown>;
}

interface Window {
  __DUZOV_HOST__?: DuzovHostBridge;
}
