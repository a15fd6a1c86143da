// Serving the embedded pages under app://main and the security policy they run under.

import { existsSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { pageOrigin, start, waitUntil, type WindowApp } from "./harness";

// The window embeds the pages' production build; `make test-window` builds both first.
const dist = resolve(dirname(fileURLToPath(import.meta.url)), "../../dist");
const distFile = (path: string) => readFileSync(join(dist, path), "utf8");

let app: WindowApp;

beforeAll(async () => {
  app = await start();
});

afterAll(async () => {
  await app?.stop();
});

interface Served {
  status: number;
  type: string | null;
  policy: string | null;
  body: string;
}

function fetchInPage(path: string): Promise<Served> {
  return app.executeAsyncScript<Served>(
    `const [path, done] = arguments;
     fetch(path).then(async (response) => done({
       status: response.status,
       type: response.headers.get("Content-Type"),
       policy: response.headers.get("Content-Security-Policy"),
       body: await response.text(),
     }), (error) => done({ status: 0, type: null, policy: null, body: String(error) }));`,
    path,
  );
}

describe("page lookup", () => {
  const adminPage = existsSync(join(dist, "admin", "index.html"))
    ? "admin/index.html"
    : "index.html";
  const cases = [
    { request: "/", served: "index.html" },
    { request: "/index.html", served: "index.html" },
    { request: "/admin", served: adminPage },
    { request: "/no/such/page", served: "index.html" },
    { request: "/assets", served: "index.html" }, // a folder of the bundle, not a page
    { request: "/index.html?from=start#top", served: "index.html" },
  ];

  test.each(cases)("$request is answered with $served", async ({ request, served }) => {
    const answer = await fetchInPage(request);
    expect(answer.status).toBe(200);
    expect(answer.type).toBe("text/html; charset=utf-8");
    expect(answer.body).toBe(distFile(served));
  });

  // The pages' own router may change the title (a not-found page); the scripts in the
  // head show which file was served.
  const scriptsOf = (html: string) =>
    [...html.matchAll(/<script[^>]*\ssrc="([^"]+)"/g)].map((m) => m[1]);

  test.each([
    { path: "/no/such/page", served: "index.html" },
    { path: "/admin", served: adminPage },
  ])("navigating to $path loads $served at that address", async ({ path, served }) => {
    await app.navigate(path);
    expect(await app.currentUrl()).toBe(`${pageOrigin}${path}`);
    const scripts = await app.executeScript<string[]>(
      "return [...document.scripts].map((s) => s.getAttribute('src')).filter(Boolean);",
    );
    expect(scripts).toEqual(scriptsOf(distFile(served)));
    expect(scripts.length).toBeGreaterThan(0);
  });

  test("scripts, styles and other files carry their own content types", async () => {
    const index = distFile("index.html");
    const assets = [...index.matchAll(/(?:src|href)="(\/[^"]+)"/g)].map((match) => match[1]!);
    const expected: Record<string, string> = {
      js: "text/javascript; charset=utf-8",
      css: "text/css; charset=utf-8",
      json: "application/json",
      png: "image/png",
      svg: "image/svg+xml",
    };
    expect(assets.length).toBeGreaterThan(0);
    for (const asset of assets) {
      const answer = await fetchInPage(asset);
      const extension = asset.split(".").pop()!;
      expect(answer.status, asset).toBe(200);
      if (extension in expected) expect(answer.type, asset).toBe(expected[extension]);
      expect(answer.policy, asset).toBeNull();
    }
  });

  test("other origins' schemes are not served as pages", async () => {
    const answer = await fetchInPage("app://elsewhere/index.html");
    expect(answer.status).toBe(0);
  });
});

describe("links out of the pages", () => {
  // tel: has no handler on the test machine, so nothing is launched outside the window.
  test.each([
    { what: "a telephone number", href: "tel:+918047182090" },
    { what: "a local file", href: "file:///etc/hostname" },
  ])("a clicked link to $what leaves the window on the pages", async ({ href }) => {
    await app.navigate("/");
    await app.executeScript(
      `const link = document.createElement("a");
       link.id = "outside-link";
       link.href = arguments[0];
       link.textContent = "outside";
       link.style.cssText = "position:fixed;top:0;left:0;z-index:99999;padding:20px;background:#fff";
       document.body.appendChild(link);
       window.__stillHere = "yes";`,
      href,
    );
    // A click waits for the navigation it starts, if any.
    await app.click(await app.findElement("#outside-link"));
    expect(await app.currentUrl()).toBe(`${pageOrigin}/`);
    expect(await app.executeScript("return window.__stillHere;")).toBe("yes");
  });
});

describe("the security policy", () => {
  test("is sent with every HTML page, without 'unsafe-eval'", async () => {
    const answer = await fetchInPage("/index.html");
    expect(answer.policy).toContain("default-src 'self'");
    const scriptSrc = answer.policy!.split(";").find((d) => d.trim().startsWith("script-src "));
    expect(scriptSrc?.trim()).toMatch(/^script-src 'self'( 'sha256-[A-Za-z0-9+/]+=*')*$/);
    expect(answer.policy).not.toContain("unsafe-eval");
  });

  test("an inline script without its hash does not run and is reported", async () => {
    await app.executeScript(`
      window.__violations = [];
      document.addEventListener("securitypolicyviolation", (event) =>
        window.__violations.push(event.violatedDirective));
      const script = document.createElement("script");
      script.textContent = "window.__injectedRan = true;";
      document.head.appendChild(script);`);
    const violations = await waitUntil("a policy violation event", () =>
      app.executeScript<string[]>(
        "return window.__violations.length > 0 ? window.__violations : undefined;",
      ),
    );
    expect(violations[0]).toMatch(/^script-src/);
    expect(await app.executeScript("return window.__injectedRan === true;")).toBe(false);
  });

  test("eval and the Function constructor are refused", async () => {
    const refused = await app.executeScript<[string, string]>(`
      const attempt = (run) => { try { run(); return "ran"; } catch (error) { return error.name; } };
      return [attempt(() => eval("1 + 1")), attempt(() => new Function("return 1")())];`);
    expect(refused).toEqual(["EvalError", "EvalError"]);
  });

  test("connections to other origins are refused by the policy", async () => {
    const outcome = await app.executeAsyncScript<[string, string[]]>(`
      const done = arguments[arguments.length - 1];
      const violations = [];
      document.addEventListener("securitypolicyviolation", (event) =>
        violations.push(event.violatedDirective));
      // The violation is reported on its own task, which a loaded machine may run late.
      const reported = (waited) => violations.length > 0 || waited >= 5000
        ? done(["refused", violations])
        : setTimeout(() => reported(waited + 50), 50);
      fetch("https://example.invalid/").then(() => done(["fetched", violations]),
        () => reported(0));`);
    expect(outcome[0]).toBe("refused");
    expect(outcome[1]).toContain("connect-src");
  });
});
