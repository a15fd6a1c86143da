// A day's and a period's figures, as the counter, the Reports tab and the documents read
// them: the stored day totals, the summary and breakdown of a period, the day summary's
// figures, and the tiles of a summary in each screen's words.

export {
  emptyDayTotal,
  isCashPayment,
  noFigures,
  parseDayTotal,
  standingTickets,
  ticketsOf,
  withTicket,
  withVoid,
  type DayTotal,
  type PaymentFigures,
  type TicketFigures,
} from "./dayTotal";
export {
  breakdown,
  breakdownOfDays,
  breakdownOfTotals,
  memberCountLines,
  summarise,
  summaryOfDays,
  summaryOfFigures,
  type BreakdownDay,
  type PeriodRow,
  type SalesSummary,
} from "./periodFigures";
export { dayFigures, type DayFigures, type DayRecords } from "./dayFigures";
export { summaryTiles, type SummaryTile, type TileFigures, type TileLabels } from "./tiles";
export {
  countedCash,
  DRAWER_PIECES,
  drawerFigures,
  drawerMoney,
  paidFromDrawer,
  pieceCount,
  toPaise,
  type CashCount,
  type DrawerFigures,
  type DrawerMoney,
  type DrawerPiece,
} from "./drawer";
export { closeFigures, drawerMoneyOf } from "./closeFigures";
