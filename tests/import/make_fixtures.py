#!/usr/bin/env python3
"""Writes the small sheet files the import tests read, into a folder:

    make_fixtures.py DIR

The sheet is Vektis' form with made-up content: standard ZZ901 2.3, codes 901
and 902, records 01, 02, 03 (a debtor record) and 99 of 40 positions.

- small.xlsx: a title worksheet with labels, then the record descriptions under
  a title, in the cell forms workbooks use (shared strings with rich-text runs,
  inline strings, numbers, an _x000A_ escape, a prefixed namespace);
- gap.xlsx: the same with a gap in record 02;
- truncated.xlsx: small.xlsx cut short;
- bad-index.xlsx, bad-xml.xlsx: small.xlsx with a shared string it does not
  have, and with a worksheet that is not well-formed;
- bomb.xlsx: small.xlsx whose worksheet unpacks to 65 MiB from 64 KiB;
- doctype.xlsx: small.xlsx whose shared strings declare an entity and name it
  (&xxe;) as a field;
- markup.xlsx, wide.xlsx, echo.xlsx: small.xlsx with a title worksheet of 2.1
  million empty elements (8 MiB from some kB), of 130 rows each with a cell in
  the last column (2.1 million cells held), and of 100 cells that take one
  shared string of 1 MiB (100 MiB of cell text);
- spreadsheet.ods: a ZIP archive with no Excel workbook in it;
- old.xls: the signature of an Excel 97-2003 file;
- ZZ901v2.3_export_901_02.txt: the tab-separated export of the same sheet, in Windows-1252,
  with a quoted cell holding a tab, a line end and a quote;
- notes.txt: a text file that is no sheet.
"""
import sys
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape

# Recordnaam, Recordcode, Naam gegevenselement, Type, Lengte, Patroon,
# Beginpositie, Eindpositie, Verplichting, Voorbeeld vulling, Constraints/condities, Reguliere expressie
ROWS = [
    ("VOORLOOPRECORD", "01", "KENMERK RECORD", "N", 2, "", 1, 2, "M", "", "Waarde '01' vullen.", "01"),
    ("VOORLOOPRECORD", "01", "CODE EXTERNE-INTEGRATIEBERICHT", "N", 3, "NNN", 3, 5, "M", "901 of 902", "", ""),
    ("VOORLOOPRECORD", "01", "VERSIENUMMER BERICHTSTANDAARD", "N", 2, "", 6, 7, "M", "", "", "02"),
    ("VOORLOOPRECORD", "01", "SUBVERSIENUMMER BERICHTSTANDAARD", "N", 2, "", 8, 9, "C", "",
     "Conditie: anders waarde '00' vullen. Waarde '03' vullen.", ""),
    ("VOORLOOPRECORD", "01", "DAGTEKENING FACTUUR", "N", 8, "EEJJMMDD", 10, 17, "M", "", "", ""),
    ("VOORLOOPRECORD", "01", "RESERVE", "AN", 23, "", 18, 40, "S", "", "", ""),
    ("VERZEKERDENRECORD", "02", "KENMERK RECORD", "N", 2, "", 1, 2, "M", "", "", ""),
    ("VERZEKERDENRECORD", "02", "BURGERSERVICENUMMER (BSN) VERZEKERDE", "N", 9, "", 3, 11, "M", "", "", ""),
    ("VERZEKERDENRECORD", "02", "CLIËNTNUMMER", "AN", 10, "", 12, 21, "C", "", "", ""),
    ("VERZEKERDENRECORD", "02", "RESERVE", "AN", 19, "", 22, 40, "S", "", "", ""),
    ("DEBITEURRECORD", "03", "KENMERK RECORD", "N", 2, "", 1, 2, "M", "", "", ""),
    ("DEBITEURRECORD", "03", "NAAM\nDEBITEUR", "AN", 25, "", 3, 27, "M", "", "", ""),
    ("DEBITEURRECORD", "03", "RESERVE", "AN", 13, "", 28, 40, "S", "", "", ""),
    ("SLUITRECORD", "99", "KENMERK RECORD", "N", 2, "", 1, 2, "M", "", "", ""),
    ("SLUITRECORD", "99", "AANTAL VERZEKERDENRECORDS", "N", 6, "", 3, 8, "M", "", "", ""),
    ("SLUITRECORD", "99", "RESERVE", "AN", 32, "", 9, 40, "S", "", "", ""),
]
HEADER = ("Standaardcode", "Recordnaam", "Recordcode", "Naam gegevenselement", "Type", "Lengte", "Patroon",
          "Beginpositie", "Eindpositie", "Verplichting", "Voorbeeld vulling", "Constraints/condities",
          "Reguliere expressie", "Volgnummer")


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


class Workbook:
    """The parts of a minimal .xlsx, with a shared-string table."""

    def __init__(self):
        self.strings = []

    def shared(self, text):
        if text not in self.strings:
            self.strings.append(text)
        return self.strings.index(text)

    def sheet(self, rows, prefix=""):
        p = prefix + ":" if prefix else ""
        xmlns = f'xmlns{":" + prefix if prefix else ""}="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
        out = [f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<{p}worksheet {xmlns}><{p}sheetData>']
        for number, cells in rows:
            out.append(f'<{p}row r="{number}">')
            for column, value in enumerate(cells):
                ref = f"{column_name(column)}{number}"
                if value is None or value == "":
                    continue
                if isinstance(value, int):
                    out.append(f'<{p}c r="{ref}"><{p}v>{value}</{p}v></{p}c>')
                elif isinstance(value, tuple):  # inline string
                    out.append(f'<{p}c r="{ref}" t="inlineStr"><{p}is><{p}t>{escape(value[0])}</{p}t></{p}is></{p}c>')
                else:
                    out.append(f'<{p}c r="{ref}" t="s"><{p}v>{self.shared(value)}</{p}v></{p}c>')
            out.append(f"</{p}row>")
        out.append(f"</{p}sheetData></{p}worksheet>")
        return "".join(out)

    def shared_strings(self):
        items = []
        for text in self.strings:
            body = escape(text).replace("\n", "_x000A_")
            if text == "CLIËNTNUMMER":  # as rich text: runs, and a phonetic run that is no part of it
                body = '<r><t>CLI</t></r><r><rPr><b/></rPr><t>ËNTNUMMER</t></r><rPh sb="0" eb="1"><t>x</t></rPh>'
                items.append(f"<si>{body}</si>")
            else:
                items.append(f'<si><t xml:space="preserve">{body}</t></si>')
        return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + "".join(items) + "</sst>")


def xlsx(path, rows, spoil=None):
    book = Workbook()
    title = book.sheet([(1, ["Externe-integratiestandaard"]), (3, ["Standaardcode", None, "ZZ901"]),
                        (4, ["Versie", None, "2.3"]), (5, ["Code EI-bericht", None, "901, 902"])])
    table = [(1, ["Externe-integratiestandaard"]), (2, ["Berichtstructuur en specificaties"]),
             (5, list(HEADER))]
    for offset, row in enumerate(rows):
        name, kind, field, typ, length, pattern, start, end, mandatory, example, condition, regex = row
        # The record code of record 03 as a number, as a sheet may store it.
        code = 3 if kind == "03" else kind
        if field == "DAGTEKENING FACTUUR":
            condition = 'Datum van de factuur;\tnooit "00000000"\nin de toekomst.'
        table.append((6 + offset, ["ZZ901", (name,), code, field, typ, length, pattern, start, end, mandatory,
                                   example, condition, regex, f"{kind}{offset + 1:02}"]))
    records = book.sheet(table, prefix="x")
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                       '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                           'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
                           '<sheet name="Titel" sheetId="1" r:id="rId1"/><sheet name="Records" sheetId="2" r:id="rId2"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                                      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
                                      '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
                                      '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": title,
        "xl/worksheets/sheet2.xml": records,
        "xl/sharedStrings.xml": book.shared_strings(),
    }
    if spoil:
        spoil(parts)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text)


def export(path, rows):
    """Vektis' export: no Standaardcode or Beginpositie column, Windows-1252."""
    columns = ("Recordnaam", "Recordcode", "Volgnummer", "Naam gegevenselement", "Type", "Lengte", "Patroon",
               "Eindpositie", "Verplichting", "Voorbeeld vulling", "Constraints/condities")
    lines = ["\t".join(columns)]
    for number, row in enumerate(rows, start=1):
        name, kind, field, typ, length, pattern, start, end, mandatory, example, condition, regex = row
        example = example or regex
        field = field.replace("\n", " ")
        if field == "DAGTEKENING FACTUUR":
            condition = '"Datum van de factuur;\tnooit ""00000000""\nin de toekomst."'
        lines.append("\t".join([name, kind, f"{kind}{number:02}", field, typ, str(length), pattern, str(end),
                                mandatory, example, condition]))
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def main(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    xlsx(folder / "small.xlsx", ROWS)
    gap = [list(row) for row in ROWS]
    for row in gap:  # BURGERSERVICENUMMER ends at 9, so 10 and 11 are in no field
        if row[2].startswith("BURGERSERVICENUMMER"):
            row[4], row[7] = 7, 9
    xlsx(folder / "gap.xlsx", [tuple(row) for row in gap])
    def bad_index(parts):
        parts["xl/worksheets/sheet2.xml"] = parts["xl/worksheets/sheet2.xml"].replace(
            '<x:c r="D7" t="s"><x:v>', '<x:c r="D7" t="s"><x:v>99', 1)

    def bad_xml(parts):
        parts["xl/worksheets/sheet2.xml"] = parts["xl/worksheets/sheet2.xml"].replace("</x:row>", "</x:rov>", 1)

    xlsx(folder / "bad-index.xlsx", ROWS, bad_index)
    xlsx(folder / "bad-xml.xlsx", ROWS, bad_xml)

    def bomb(parts):
        parts["xl/worksheets/sheet2.xml"] += " " * (65 * 1024 * 1024)

    xlsx(folder / "bomb.xlsx", ROWS, bomb)

    def doctype(parts):
        strings = parts["xl/sharedStrings.xml"]
        declaration = strings.index("\n") + 1
        parts["xl/sharedStrings.xml"] = (strings[:declaration] + '<!DOCTYPE sst [<!ENTITY xxe SYSTEM "file:///etc/passwd">]>' +
                                         strings[declaration:].replace("RESERVE", "&xxe;"))

    def markup(parts):
        parts["xl/worksheets/sheet1.xml"] = parts["xl/worksheets/sheet1.xml"].replace(
            "</sheetData>", "</sheetData>" + "<b/>" * 2_100_000)

    def wide(parts):
        rows = "".join(f'<row r="{n}"><c r="XFD{n}"><v>1</v></c></row>' for n in range(10, 140))
        parts["xl/worksheets/sheet1.xml"] = parts["xl/worksheets/sheet1.xml"].replace("</sheetData>", rows + "</sheetData>")

    def echo(parts):
        parts["xl/sharedStrings.xml"] = parts["xl/sharedStrings.xml"].replace(
            "</sst>", "<si><t>" + "x" * (1024 * 1024) + "</t></si></sst>")
        index = parts["xl/sharedStrings.xml"].count("<si>") - 1
        cells = "".join(f'<c r="{column_name(n)}10" t="s"><v>{index}</v></c>' for n in range(100))
        parts["xl/worksheets/sheet1.xml"] = parts["xl/worksheets/sheet1.xml"].replace(
            "</sheetData>", f'<row r="10">{cells}</row></sheetData>')

    xlsx(folder / "doctype.xlsx", ROWS, doctype)
    xlsx(folder / "markup.xlsx", ROWS, markup)
    xlsx(folder / "wide.xlsx", ROWS, wide)
    xlsx(folder / "echo.xlsx", ROWS, echo)
    whole = (folder / "small.xlsx").read_bytes()
    (folder / "truncated.xlsx").write_bytes(whole[: len(whole) * 2 // 3])
    with zipfile.ZipFile(folder / "spreadsheet.ods", "w") as archive:
        archive.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        archive.writestr("content.xml", "<office:document-content/>")
    (folder / "old.xls").write_bytes(b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(504))
    export(folder / "ZZ901v2.3_export_901_02.txt", ROWS)
    (folder / "notes.txt").write_text("Boodschappen:\nbrood\nkaas\n", encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1])
