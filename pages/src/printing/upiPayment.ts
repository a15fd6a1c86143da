// The UPI payment link the counter shows as a QR code: the payee, the exact amount and a
// note naming the ticket, so the party's app fills everything in and the operator only
// checks that the payment came. Every parameter is percent-encoded: a payee name such as
// "Shiv & Sons" must not start a parameter of its own.

import qrcode from "qrcode-generator";

/** A virtual payment address: name@handle, as the banks' apps accept them. */
const UPI_ID = /^[A-Za-z0-9._-]{2,256}@[A-Za-z][A-Za-z0-9]{1,63}$/;

export const MAX_PAYEE_NAME = 99;
/** Apps cut longer notes, some refuse them. */
export const MAX_NOTE = 50;

/** Why the UPI ID cannot be used, or null when it can (or is empty: no code then). */
export function upiIdProblem(text: string): string | null {
  const id = text.trim();
  if (id === "") return null;
  if (!UPI_ID.test(id)) {
    return `"${id}" is not a UPI ID: it reads like name@bank (letters, digits, dots, hyphens or underscores before the @, the bank's handle after it).`;
  }
  return null;
}

/** Why the payee name cannot be used with this UPI ID, or null when it can. */
export function payeeNameProblem(upiId: string, name: string): string | null {
  const payee = name.trim();
  if (upiId.trim() !== "" && payee === "") {
    return "Enter the payee name the party's app should show with the UPI ID.";
  }
  if (payee.length > MAX_PAYEE_NAME) {
    return `The payee name is at most ${MAX_PAYEE_NAME} characters (it has ${payee.length}).`;
  }
  return null;
}

/** RFC 3986 percent-encoding of a query value; "@" may stand as it is and keeps the ID readable. */
function encodeValue(value: string, keepAt = false): string {
  const encoded = encodeURIComponent(value).replace(
    /[!'()*]/g,
    (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`,
  );
  return keepAt ? encoded.replaceAll("%40", "@") : encoded;
}

export interface UpiPayment {
  upiId: string;
  payee: string;
  /** The amount to pay, in rupees. */
  amount: number;
  note: string;
}

/** upi://pay?pa=…&pn=…&am=…&cu=INR&tn=… with the amount in two decimals. */
export function upiLink(payment: UpiPayment): string {
  const note = payment.note.trim().slice(0, MAX_NOTE);
  return (
    `upi://pay?pa=${encodeValue(payment.upiId.trim(), true)}` +
    `&pn=${encodeValue(payment.payee.trim())}` +
    `&am=${payment.amount.toFixed(2)}` +
    `&cu=INR` +
    `&tn=${encodeValue(note)}`
  );
}

/**
 * The link drawn as a QR code in SVG, scalable to the box it stands in. Level M survives a
 * smudged screen or glare, and the link is plain ASCII after encoding, so byte mode reads
 * the same in every app.
 */
export function upiQrSvg(link: string): string {
  const code = qrcode(0, "M");
  code.addData(link, "Byte");
  code.make();
  return code.createSvgTag({ margin: 4, scalable: true });
}
