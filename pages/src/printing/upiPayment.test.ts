import { describe, expect, it } from "vitest";
import { hostileTexts } from "../testing/hostileInputs";
import { payeeNameProblem, upiIdProblem, upiLink } from "./upiPayment";

describe("the UPI ID", () => {
  it.each(["shop@okaxis", "ravi.kumar-01@ybl", "a_b@paytm", "  9876543210@upi  ", ""])(
    "accepts %j",
    (id) => expect(upiIdProblem(id)).toBeNull(),
  );

  it.each(["shop", "@okaxis", "shop@", "sh op@okaxis", "shop@ok axis", "a@b@c", "x@okaxis"])(
    "refuses %j and says what one looks like",
    (id) => expect(upiIdProblem(id)).toMatch(/is not a UPI ID: it reads like name@bank/),
  );

  it.each(hostileTexts)("answers %s without throwing", (_name, text) => {
    expect(() => upiIdProblem(text)).not.toThrow();
  });

  it("needs a payee name beside a UPI ID, and none without one", () => {
    expect(payeeNameProblem("shop@okaxis", "  ")).toMatch(/Enter the payee name/);
    expect(payeeNameProblem("", "")).toBeNull();
    expect(payeeNameProblem("shop@okaxis", "x".repeat(100))).toMatch(/at most 99/);
  });
});

describe("the payment link", () => {
  it.each([
    { payee: "Shiv & Sons", amount: 300, note: "Duzov Ticket 20250314-ZUVO-004", am: "300.00" },
    { payee: "श्री गणेश मंदिर", amount: 0.5, note: "a=b&c #1", am: "0.50" },
    { payee: "O'Brien (Gate 2)+", amount: 1234.567, note: "x".repeat(60), am: "1234.57" },
  ])("carries $payee, $am and the note, each read back whole", ({ payee, amount, note, am }) => {
    const link = upiLink({ upiId: "shop@okaxis", payee, amount, note });
    expect(link).toMatch(/^upi:\/\/pay\?pa=shop@okaxis&pn=[^&]*&am=[\d.]+&cu=INR&tn=[^&]*$/);
    // Nothing but the unreserved characters, "@" and escapes: every app parses it alike.
    expect(link.slice("upi://pay?".length)).toMatch(/^[A-Za-z0-9\-._~%@=&]+$/);
    const params = new URLSearchParams(link.slice("upi://pay?".length));
    expect(Object.fromEntries(params)).toEqual({
      pa: "shop@okaxis",
      pn: payee,
      am,
      cu: "INR",
      tn: note.slice(0, 50),
    });
  });
});
