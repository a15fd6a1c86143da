// The style sheet of the printed ticket: screen rules for a preview in a window,
// print rules for the 2-inch receipt roll. Callers pass values already stripped
// of the characters that could leave a declaration.

export interface TicketStyleValues {
  primary: string;
  font: string;
  paper: string;
}

export function ticketStyleSheet({ primary, font, paper }: TicketStyleValues): string {
  return `*{box-sizing:border-box;margin:0;padding:0;font-weight:400}
body{font-family:${font};background:#fff;display:flex;justify-content:center;padding:20px;color:${primary}}
.ticket{background:${paper};border-radius:14px;overflow:hidden;border:1px solid #ddd;width:340px;box-shadow:0 2px 16px rgba(0,0,0,.1)}
.venue-header{padding:10px 18px 8px;text-align:center;border-bottom:2px solid #333}
.venue-top{font-size:6px;text-transform:uppercase;letter-spacing:.03em;color:#111;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.venue-title{font-size:14px;font-weight:900;color:${primary};line-height:1.2;margin:2px 0}
.venue-bottom{font-size:6px;color:#111;letter-spacing:.04em}
.ticket-header{padding:14px 18px;text-align:center}
.logo{height:30px;object-fit:contain;display:block;margin:0 auto 6px}
.title{font-size:15px;line-height:1.2;color:${primary}}
.subtitle{font-size:11px;color:#888;margin-top:2px}
.ticket-body{padding:14px 18px;display:flex;flex-direction:column;gap:8px}
.row{display:flex;flex-direction:row;justify-content:space-between;align-items:center}
.lbl{font-size:11px;color:#000;text-transform:uppercase;letter-spacing:.06em}
.val{font-size:13px;color:#000}
.mono{font-family:monospace;font-size:12px;letter-spacing:.03em;color:#000}
.serial{display:flex;flex-direction:column;align-items:center;gap:1px}
.serial-number{font-size:15px;letter-spacing:0;white-space:nowrap}
.div-dot{border-top:1px dotted #888;margin:3px 0}
.persons{display:flex;flex-direction:row;justify-content:center;margin:2px 0;gap:6px;flex-wrap:wrap}
.pbox{background:#f7f7f7;border-radius:9px;padding:10px 16px;text-align:center;border:1px solid #ccc;min-width:70px}
.pbox .num{font-size:28px}
.pbox .type{font-size:10px;color:#000;text-transform:uppercase;letter-spacing:.05em;margin-top:2px}
.price-area .price{font-size:26px;color:${primary}}
.amount-words{font-size:10px;color:#000;font-style:italic;margin-top:3px;line-height:1.35;text-align:right}
.amount-words .lbl-w{font-size:9px;color:#666;font-style:normal;text-transform:uppercase;letter-spacing:.05em;display:block;text-align:left;margin-bottom:1px}
.bk-line{font-size:10.5px;color:#000;margin-top:2px}
.pay-badge{border-radius:4px;padding:1px 7px;font-size:10px;font-weight:900;letter-spacing:.04em}
.pay-cash{background:#dcfce7;color:#15803d}
.pay-upi{background:#ede9fe;color:#7c3aed}
.ticket-footer{padding:9px 18px;text-align:center;font-size:11px;color:#000;border-top:2px solid #333}
.duplicate{padding:8px 18px 6px;text-align:center;border-bottom:3px double #000;color:#000}
.duplicate-mark{font-size:26px;font-weight:900;letter-spacing:.12em}
.duplicate-at{font-size:10px;letter-spacing:.02em}
@media print{
html,body{width:2in;margin:0;display:block;print-color-adjust:exact;-webkit-print-color-adjust:exact}
body{padding:1mm}
.ticket{width:90%;border-radius:0;border:none;box-shadow:none}
.venue-header{padding:5px 7px 4px}
.venue-top{font-size:5.5pt;letter-spacing:.02em;color:#000}
.venue-title{font-size:11pt;font-weight:900;margin:1px 0}
.venue-bottom{font-size:5.5pt;letter-spacing:.01em;color:#000}
.ticket-header{padding:5px 7px}
.logo{height:22px}
.title{font-size:10pt}
.subtitle{font-size:7.5pt}
.ticket-body{padding:5px 7px;gap:4px}
.lbl{font-size:7pt;color:#000}
.val{font-size:8pt;color:#000}
.mono{font-size:7.5pt;color:#000;letter-spacing:.04em}
.serial-number{font-size:9pt;letter-spacing:0}
.div-dot{margin:2px 0}
.pbox{padding:6px 10px;border-radius:5px;border:1px solid #999;min-width:55px}
.pbox .num{font-size:18pt}
.pbox .type{font-size:7pt;color:#000}
.price-area .price{font-size:16pt}
.amount-words{font-size:6.5pt;margin-top:2px;line-height:1.25}
.amount-words .lbl-w{font-size:6pt}
.bk-line{font-size:6.5pt;color:#000;margin-top:1px}
.ticket-footer{padding:5px 7px;font-size:7pt;color:#000;border-top:2px solid #000}
.duplicate{padding:3px 7px}
.duplicate-mark{font-size:17pt;letter-spacing:.08em}
.duplicate-at{font-size:7pt}
}
@page{size:2in auto;margin:0}`;
}
