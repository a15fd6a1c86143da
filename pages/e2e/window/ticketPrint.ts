// The moment a ticket starts to print: the counter puts each ticket into a fresh hidden
// frame, which the print reads (the browser's print, or the host's measure of its length
// before the host prints it). The frame's arrival marks the print's start, after the ticket
// was recorded.

/** A page script that calls `onPrint`, a function text, with each new ticket frame's document. */
export function watchTicketPrint(onPrint: string): string {
  return `
  const onPrint = ${onPrint};
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of change.addedNodes) {
        if (node instanceof HTMLIFrameElement && node.id === "__ticket_print_frame__") {
          onPrint(node.contentDocument);
        }
      }
    }
  }).observe(document.body, { childList: true, subtree: true });`;
}
