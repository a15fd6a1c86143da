// A frame of the page, out of sight, holding a whole document: laid out at the width it prints
// at, so the person sees only the print dialog, or nothing while a ticket is measured.

/**
 * Writes `html` into a fresh frame of `width` × `height` (CSS lengths) beside any other,
 * named `id` when given; null (and no frame left) when the frame offers no document.
 */
export function createHiddenFrame(
  html: string,
  size: { width: string; height: string },
  id?: string,
): HTMLIFrameElement | null {
  const frame = document.createElement("iframe");
  if (id !== undefined) frame.id = id;
  frame.setAttribute("aria-hidden", "true");
  frame.tabIndex = -1;
  Object.assign(frame.style, {
    position: "fixed",
    top: "0",
    left: "-10000px",
    ...size,
    border: "none",
    zIndex: "-1",
  });
  document.body.appendChild(frame);

  const doc = frame.contentDocument ?? frame.contentWindow?.document;
  if (!doc) {
    frame.remove();
    return null;
  }
  doc.open();
  doc.write(html);
  doc.close();
  return frame;
}
