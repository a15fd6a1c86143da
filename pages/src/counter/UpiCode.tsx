import { useMemo } from "preact/hooks";
import { upiQrSvg } from "../printing/upiPayment";
import "./upi-code.css";

/**
 * The payment code on a white square, as large as the dialog allows: a phone held at arm's
 * length reads it, and the quiet zone stays white in the dark theme too.
 */
export function UpiCode(props: { link: string; amountText: string; payee: string }) {
  const svg = useMemo(() => upiQrSvg(props.link), [props.link]);
  return (
    <figure class="upi-code" data-upi-link={props.link}>
      <div
        class="upi-code-image"
        role="img"
        aria-label={`UPI payment code for ${props.amountText} to ${props.payee}`}
        // The library's SVG holds only rectangles drawn from the link; no text of ours is in it.
        dangerouslySetInnerHTML={{ __html: svg }}
      />
      <figcaption>
        <span class="upi-code-amount">{`Pay ${props.amountText}`}</span>
        <span class="upi-code-payee">{`to ${props.payee}`}</span>
      </figcaption>
    </figure>
  );
}
