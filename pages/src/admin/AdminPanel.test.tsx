// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { saveCredentials, signIn, usesDefaultCredentials } from "../store";
import { ADMIN_ID, SESSION_KEY } from "../store/credentials";
import { sealedPut } from "../store/recordIo";
import { defaultAdminPassword } from "../store/secrets";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { AdminPanel } from "./AdminPanel";
import { signInThrottle } from "./signInThrottle";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  signInThrottle.succeeded();
});
afterEach(() => {
  cleanup();
});

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label, { exact: true });
const button = (name: string | RegExp) => screen.getByRole<HTMLButtonElement>("button", { name });

function typeInto(label: string, text: string) {
  fireEvent.input(field(label), { target: { value: text } });
}

function submitLogin(username: string, password: string) {
  typeInto("Username", username);
  typeInto("Password", password);
  fireEvent.click(button("Login"));
}

async function storeToken(expires: number) {
  return store.rows.write([await sealedPut("token", ADMIN_ID, JSON.stringify({ expires }))]);
}

describe("the admin gate", () => {
  it("shows the sign-in card while nobody is signed in", async () => {
    render(<AdminPanel />);
    await screen.findByRole("heading", { name: "Admin Login" });
    expect(screen.getByText("Enter your credentials to continue")).toBeTruthy();
    expect(screen.getByRole("form", { name: "Admin login form" })).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "Admin Panel" })).toBeNull();
  });

  it("removes an expired token and shows the sign-in card", async () => {
    await saveCredentials({ username: "admin", password: "changed-1" });
    await storeToken(Date.now() - 1);
    render(<AdminPanel />);
    await screen.findByRole("heading", { name: "Admin Login" });
    await waitFor(async () => expect(await store.rows.read("token", ADMIN_ID)).toBeNull());
  });

  it("opens the dashboard on a token still in force, without the forced change", async () => {
    await saveCredentials({ username: "admin", password: "changed-1" });
    await storeToken(Date.now() + 60_000);
    render(<AdminPanel />);
    await screen.findByRole("heading", { name: "Admin Panel" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(store.session.getItem(SESSION_KEY)).toBe("1");
  });

  it("lays the forced change over the dashboard while the defaults are in force", async () => {
    store.session.setItem(SESSION_KEY, "1");
    render(<AdminPanel />);
    await screen.findByRole("dialog", { name: "Set a Secure Password" });
    const dashboard = document.querySelector(".admin-dashboard") as HTMLElement;
    expect(dashboard.inert).toBe(true);
    expect(screen.queryByRole("button", { name: /close|cancel/i })).toBeNull();
  });
});

describe("signing in", () => {
  it("keeps the fields after a wrong password, then signs in with a trimmed user name", async () => {
    await saveCredentials({ username: "gate keeper", password: " pass word " });
    render(<AdminPanel />);
    await screen.findByRole("heading", { name: "Admin Login" });

    submitLogin("gate keeper", "pass word");
    const submit = button(/Checking credentials/);
    expect(submit.disabled).toBe(true);
    expect(submit.getAttribute("aria-busy")).toBe("true");
    expect(submit.querySelector(".btn-loading")).toBeTruthy();
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toBe("Invalid username or password");
    expect(alert.classList.contains("login-error")).toBe(true);
    expect(field("Username").value).toBe("gate keeper");
    expect(field("Password").value).toBe("pass word");
    expect(button("Login").disabled).toBe(false);

    submitLogin("  gate keeper ", " pass word ");
    await screen.findByRole("heading", { name: "Admin Panel" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("makes the operator wait, shown on the button, after five wrong passwords in a row", async () => {
    for (let i = 0; i < 4; i++) signInThrottle.failed(Date.now());
    render(<AdminPanel />);
    await screen.findByRole("heading", { name: "Admin Login" });
    submitLogin("admin", "wrong");
    const waiting = await screen.findByRole("button", { name: /^Too many attempts — wait \d s$/ });
    expect((waiting as HTMLButtonElement).disabled).toBe(true);
    fireEvent.submit(screen.getByRole("form", { name: "Admin login form" }));
    expect(screen.queryByRole("button", { name: /Checking credentials/ })).toBeNull();
    await screen.findByRole("button", { name: "Login" }, { timeout: 3_000 });
  });

  it("demands a new password after signing in with the defaults, and not again", async () => {
    render(<AdminPanel />);
    await screen.findByRole("heading", { name: "Admin Login" });
    submitLogin("admin", defaultAdminPassword);
    await screen.findByRole("dialog", { name: "Set a Secure Password" });
    expect(field("Username").value).toBe("admin");

    typeInto("Username", "  front desk ");
    typeInto("New Password", "five5");
    typeInto("Confirm Password", "five5");
    fireEvent.click(button("Set Password & Continue"));
    expect(screen.getByRole("alert").textContent).toBe("Password must be at least 6 characters");

    typeInto("New Password", "six-six");
    typeInto("Confirm Password", "six-six");
    fireEvent.click(button("Set Password & Continue"));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(await usesDefaultCredentials()).toBe(false);
    expect(await signIn("front desk", "six-six")).toBe(true);
    expect(await signIn("admin", defaultAdminPassword)).toBe(false);
  });

  it("logs out: the session and the token end, and the card shows again", async () => {
    await saveCredentials({ username: "admin", password: "changed-1" });
    await signIn("admin", "changed-1", true);
    render(<AdminPanel />);
    await screen.findByRole("heading", { name: "Admin Panel" });
    fireEvent.click(button("Logout"));
    await screen.findByRole("heading", { name: "Admin Login" });
    expect(store.session.getItem(SESSION_KEY)).toBeNull();
    expect(await store.rows.read("token", ADMIN_ID)).toBeNull();
  });
});
