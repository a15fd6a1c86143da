// An Office Open XML workbook written sheet by sheet, row by row: texts as inline
// strings, numbers as plain numeric cells, no styles, widths or formulas. Each sheet's
// XML is deflated as its rows arrive, so a year of tickets is never held as a sheet of
// cell objects and then again as text: only the compressed bytes stay in memory.

import { ZipWriter } from "./zipWriter";

/** A cell is text or a number; an empty row leaves a blank line. */
export type SheetCell = string | number;
export type SheetRow = readonly SheetCell[];
export type SheetRows = Iterable<SheetRow> | AsyncIterable<SheetRow>;

const MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const PACKAGE_RELATIONSHIPS = "http://schemas.openxmlformats.org/package/2006/relationships";
const XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml";
const RELATION = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Characters XML 1.0 cannot carry; they are left out, as spreadsheet writers commonly do.
// eslint-disable-next-line no-control-regex
const NOT_XML = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]/g;
const SPECIAL = /[&<>"]/g;
const ENTITIES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };

export function xmlText(text: string): string {
  return text.replace(NOT_XML, "").replace(SPECIAL, (c) => ENTITIES[c]!);
}

const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/** A column's letters: 0 → A, 25 → Z, 26 → AA. */
export function columnName(index: number): string {
  let name = "";
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) name = LETTERS[(n - 1) % 26] + name;
  return name;
}

function cellXml(ref: string, value: SheetCell): string {
  if (typeof value === "number" && Number.isFinite(value)) {
    return `<c r="${ref}"><v>${Object.is(value, -0) ? 0 : value}</v></c>`;
  }
  const text = String(value);
  // The empty text is the one shared string, so it reads back as a text cell, not as nothing.
  if (text === "") return `<c r="${ref}" t="s"><v>0</v></c>`;
  return `<c r="${ref}" t="inlineStr"><is><t xml:space="preserve">${xmlText(text)}</t></is></c>`;
}

async function* sheetXml(rows: SheetRows): AsyncGenerator<string> {
  yield `${XML_HEAD}<worksheet xmlns="${MAIN}"><sheetData>`;
  let number = 0;
  for await (const cells of rows) {
    number += 1;
    if (cells.length === 0) continue;
    let xml = `<row r="${number}">`;
    cells.forEach((value, c) => {
      xml += cellXml(columnName(c) + number, value);
    });
    yield xml + "</row>";
  }
  yield "</sheetData></worksheet>";
}

const STYLES =
  `${XML_HEAD}<styleSheet xmlns="${MAIN}">` +
  '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>' +
  '<fills count="2"><fill><patternFill patternType="none"/></fill>' +
  '<fill><patternFill patternType="gray125"/></fill></fills>' +
  '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
  '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
  '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>' +
  '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>' +
  "</styleSheet>";

const SHARED_STRINGS = `${XML_HEAD}<sst xmlns="${MAIN}" count="1" uniqueCount="1"><si><t></t></si></sst>`;

export class WorkbookWriter {
  private readonly zip: ZipWriter;
  private readonly names: string[] = [];

  constructor(now: Date = new Date()) {
    this.zip = new ZipWriter(now);
  }

  /** Appends a sheet; its rows are placed from A1 down, each from column A across. */
  async addSheet(name: string, rows: SheetRows): Promise<void> {
    if (this.names.includes(name)) throw new Error(`The workbook already has a sheet "${name}"`);
    this.names.push(name);
    await this.zip.addText(`xl/worksheets/sheet${this.names.length}.xml`, sheetXml(rows));
  }

  /** The .xlsx bytes of the sheets added, in order. */
  async finish(): Promise<Uint8Array> {
    const sheets = this.names.map((_, i) => i + 1);
    const extra = this.names.length;
    await this.zip.addText("[Content_Types].xml", [
      `${XML_HEAD}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">`,
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
      '<Default Extension="xml" ContentType="application/xml"/>',
      `<Override PartName="/xl/workbook.xml" ContentType="${TYPE}.sheet.main+xml"/>`,
      ...sheets.map(
        (n) =>
          `<Override PartName="/xl/worksheets/sheet${n}.xml" ContentType="${TYPE}.worksheet+xml"/>`,
      ),
      `<Override PartName="/xl/styles.xml" ContentType="${TYPE}.styles+xml"/>`,
      `<Override PartName="/xl/sharedStrings.xml" ContentType="${TYPE}.sharedStrings+xml"/>`,
      "</Types>",
    ]);
    await this.zip.addText("_rels/.rels", [
      `${XML_HEAD}<Relationships xmlns="${PACKAGE_RELATIONSHIPS}">`,
      `<Relationship Id="rId1" Type="${RELATION}/officeDocument" Target="xl/workbook.xml"/>`,
      "</Relationships>",
    ]);
    await this.zip.addText("xl/workbook.xml", [
      `${XML_HEAD}<workbook xmlns="${MAIN}" xmlns:r="${RELATIONSHIPS}"><sheets>`,
      ...this.names.map(
        (name, i) => `<sheet name="${xmlText(name)}" sheetId="${i + 1}" r:id="rId${i + 1}"/>`,
      ),
      "</sheets></workbook>",
    ]);
    await this.zip.addText("xl/_rels/workbook.xml.rels", [
      `${XML_HEAD}<Relationships xmlns="${PACKAGE_RELATIONSHIPS}">`,
      ...sheets.map(
        (n) =>
          `<Relationship Id="rId${n}" Type="${RELATION}/worksheet" Target="worksheets/sheet${n}.xml"/>`,
      ),
      `<Relationship Id="rId${extra + 1}" Type="${RELATION}/styles" Target="styles.xml"/>`,
      `<Relationship Id="rId${extra + 2}" Type="${RELATION}/sharedStrings" Target="sharedStrings.xml"/>`,
      "</Relationships>",
    ]);
    await this.zip.addText("xl/styles.xml", [STYLES]);
    await this.zip.addText("xl/sharedStrings.xml", [SHARED_STRINGS]);
    return this.zip.finish("[Content_Types].xml");
  }
}
