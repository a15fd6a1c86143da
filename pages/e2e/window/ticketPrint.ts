// The ticket frame's print call, swapped for a recorder: the system print dialog is not
// part of what the window tests and measurements look at.

/**
 * A page script that makes the ticket frame's print call run `onPrint` instead, a function
 * text that receives the frame's document.
 */
export function swapTicketPrint(onPrint: string): string {
  return `
  const onPrint = ${onPrint};
  const contentWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, "contentWindow");
  Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
    configurable: true,
    get() {
      const view = contentWindow.get.call(this);
      if (view && this.id === "__ticket_print_frame__") {
        view.print = () => onPrint(this.contentDocument);
      }
      return view;
    },
  });`;
}
