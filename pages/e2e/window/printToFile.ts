// GTK's "Print to File" as the saved ticket and summary printer of an install, on the
// receipt rolls, writing into `folder`: with it the window's prints open no dialog.

export function printToFileChoices(folder: string): string {
  const roll = (name: string, width: number, top: number, side: number, height: number) => ({
    name,
    display_name: `${width} mm receipt roll`,
    ppd_name: "",
    width_mm: width,
    height_mm: height,
    top_mm: top,
    bottom_mm: top,
    left_mm: side,
    right_mm: side,
    landscape: false,
  });
  const printer = (file: string, paper: ReturnType<typeof roll>) => ({
    printer: "Print to File",
    settings: { printer: "Print to File", "output-uri": `file://${folder}/${file}` },
    paper,
  });
  return JSON.stringify({
    ticket: printer("ticket.pdf", roll("duzov_roll_58mm", 58, 2, 5, 200)),
    summary: printer("summary.pdf", roll("duzov_roll_80mm", 80, 4, 6, 297)),
  });
}
