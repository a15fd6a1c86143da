// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { saveCredentials, signIn, usesDefaultCredentials } from "../store";
import { ADMIN_ID } from "../store/credentials";
import { readRecordText } from "../store/recordIo";
import { defaultAdminPassword } from "../store/secrets";
import { freshStore } from "../testing/freshStore";
import { CredentialsForm } from "./CredentialsForm";

beforeEach(() => {
  freshStore();
});
afterEach(() => {
  cleanup();
});

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label, { exact: true });

function fill(values: Record<string, string>) {
  for (const [label, text] of Object.entries(values)) {
    fireEvent.input(field(label), { target: { value: text } });
  }
  fireEvent.click(screen.getByRole("button", { name: "Update Credentials" }));
}

describe("the credentials form", () => {
  it("checks the current password against the stored hash and stores nothing when it is wrong", async () => {
    await saveCredentials({ username: "desk", password: "old-pass" });
    const before = await readRecordText("credentials", ADMIN_ID);
    render(<CredentialsForm storedUsername="desk" />);
    expect(field("New Username").value).toBe("desk");
    fill({
      "Current Password": "old-pas",
      "New Password": "new-pass",
      "Confirm New Password": "new-pass",
    });
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toBe("Current password is incorrect");
    expect(await readRecordText("credentials", ADMIN_ID)).toBe(before);
  });

  it("accepts a four-character password, empties the password fields and keeps the name as typed", async () => {
    await saveCredentials({ username: "desk", password: "old-pass" });
    render(<CredentialsForm storedUsername="desk" />);
    fill({
      "New Username": " Front Desk ",
      "Current Password": "old-pass",
      "New Password": "abcd",
      "Confirm New Password": "abcd",
    });
    const status = await screen.findByRole("status");
    expect(status.textContent).toBe("Credentials updated successfully");
    expect(field("New Username").value).toBe(" Front Desk ");
    for (const label of ["Current Password", "New Password", "Confirm New Password"]) {
      expect(field(label).value).toBe("");
    }
    expect(await signIn("Front Desk", "abcd")).toBe(true);
    expect(await readRecordText("credentials", ADMIN_ID)).not.toContain("abcd");
  });

  it("may bring the default credentials back, so the forced change returns", async () => {
    await saveCredentials({ username: "admin", password: "changed-1" });
    render(<CredentialsForm storedUsername="admin" />);
    fill({
      "Current Password": "changed-1",
      "New Password": defaultAdminPassword,
      "Confirm New Password": defaultAdminPassword,
    });
    await screen.findByRole("status");
    expect(await usesDefaultCredentials()).toBe(true);
  });
});
