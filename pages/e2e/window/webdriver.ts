// A small typed client of the W3C WebDriver protocol, enough to drive the desktop window
// through WebKitWebDriver. Errors carry the driver's own error name and message.

const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

/** A reference to an element of the page, as the driver names it. */
export interface ElementRef {
  readonly [ELEMENT_KEY]: string;
}

export class WebDriverError extends Error {
  constructor(
    readonly command: string,
    readonly error: string,
    message: string,
  ) {
    super(`${command}: ${error}: ${message}`);
    this.name = "WebDriverError";
  }
}

interface WireError {
  error: string;
  message: string;
}

function isWireError(value: unknown): value is WireError {
  return typeof value === "object" && value !== null && "error" in value && "message" in value;
}

async function call<T>(
  base: string,
  method: "GET" | "POST" | "DELETE",
  path: string,
  body?: unknown,
  timeoutMs?: number,
): Promise<T> {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: timeoutMs === undefined ? undefined : AbortSignal.timeout(timeoutMs),
  });
  const text = await response.text();
  let parsed: { value?: unknown };
  try {
    parsed = JSON.parse(text) as { value?: unknown };
  } catch {
    throw new WebDriverError(`${method} ${path}`, `HTTP ${response.status}`, text);
  }
  if (!response.ok || isWireError(parsed.value)) {
    const wire = isWireError(parsed.value)
      ? parsed.value
      : { error: `HTTP ${response.status}`, message: text };
    throw new WebDriverError(`${method} ${path}`, wire.error, wire.message);
  }
  return parsed.value as T;
}

/** True once the driver at `base` answers its status request. */
export async function driverReady(base: string): Promise<boolean> {
  try {
    const status = await call<{ ready?: boolean }>(base, "GET", "/status");
    return status.ready !== false;
  } catch {
    return false;
  }
}

/** One WebDriver session: one run of the program, with one page window. */
export class WebDriverSession {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  /** `timeoutMs` bounds the wait for the program to start and connect. */
  static async open(
    base: string,
    capabilities: Record<string, unknown>,
    timeoutMs?: number,
  ): Promise<WebDriverSession> {
    const created = await call<{ sessionId: string }>(
      base,
      "POST",
      "/session",
      { capabilities: { alwaysMatch: capabilities } },
      timeoutMs,
    );
    return new WebDriverSession(base, created.sessionId);
  }

  private request<T>(method: "GET" | "POST" | "DELETE", path: string, body?: unknown) {
    return call<T>(this.base, method, `/session/${this.id}${path}`, body);
  }

  setTimeouts(timeouts: { script?: number; pageLoad?: number; implicit?: number }) {
    return this.request<null>("POST", "/timeouts", timeouts);
  }

  navigate(url: string) {
    return this.request<null>("POST", "/url", { url });
  }

  currentUrl() {
    return this.request<string>("GET", "/url");
  }

  title() {
    return this.request<string>("GET", "/title");
  }

  /** Runs `script` as a function body in the page; `arguments` holds `args`. */
  executeScript<T = unknown>(script: string, ...args: unknown[]) {
    return this.request<T>("POST", "/execute/sync", { script, args });
  }

  /** Like executeScript; the script ends by calling its last argument with the result. */
  executeAsyncScript<T = unknown>(script: string, ...args: unknown[]) {
    return this.request<T>("POST", "/execute/async", { script, args });
  }

  findElement(css: string) {
    return this.request<ElementRef>("POST", "/element", { using: "css selector", value: css });
  }

  findElements(css: string) {
    return this.request<ElementRef[]>("POST", "/elements", { using: "css selector", value: css });
  }

  click(element: ElementRef) {
    return this.request<null>("POST", `/element/${element[ELEMENT_KEY]}/click`, {});
  }

  sendKeys(element: ElementRef, text: string) {
    return this.request<null>("POST", `/element/${element[ELEMENT_KEY]}/value`, { text });
  }

  elementText(element: ElementRef) {
    return this.request<string>("GET", `/element/${element[ELEMENT_KEY]}/text`);
  }

  /** A PNG image of the page's viewport. */
  async screenshot(): Promise<Buffer> {
    return Buffer.from(await this.request<string>("GET", "/screenshot"), "base64");
  }

  end() {
    return call<null>(this.base, "DELETE", `/session/${this.id}`);
  }
}
