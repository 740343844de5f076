#!/usr/bin/env python3
"""Fills the built-in layout files with what Vektis' published sources say of each field and
record: element number, type, key, code list, allowed values, condition, description, and a
record's place in the message (parent, occurrences). Positions and names stay as the layout
files have them; a source's field is taken for the layout's field at the same start and length.

Reads the sources where they lie (never copies them):
  GZ321v1.0_export_195_01.txt, GZ311v2.0_export_181_02.txt  tab-separated sheet exports
  AW319v1.4_BERu7.xlsx  fields (GIS027-028) and structure (GISR504)
  ZH308v9.0_BERu2.xls   fields (GIS027-028), read with xlrd (Debian: python3-xlrd)
  vektor-doctypes-a986dc5.json  type and element number of 19 definitions
  GZ321-GZ322v1.0_STBu2.pdf  the structure of GZ321 1.0 (figure 5-1), transcribed below

For the header, comment and trailer records (01, 98, 99) of definitions no source covers, the
type and element number are carried over from the same record of a published layout where the
field's name, start and length are identical. Records no structure source covers get the
generic order only: header and trailer at the top, once each; comment records under the record
they follow. Each record's `bron` says where each attribute came from, after " | ".

    python3 tools/transcribe_vektis.py [--vektis ../shared/vektis] [--check]

Deterministic: a second run changes nothing. --check rewrites nothing and exits 1 when a
file would change.
"""

import argparse
import csv
import json
import os
import sys
import zipfile
import xml.etree.ElementTree as ET

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tools"))
import layout_files as gc  # noqa: E402

LAYOUTS = os.path.join(REPO, "catalogue", "layouts")
DEFAULT_VEKTIS = os.path.join(os.path.dirname(REPO), "shared", "vektis")

KOLOMMEN = ("start", "eind", "lengte", "type", "patroon", "verplicht", "nummer", "sleutel",
            "codelijst", "naam")
SEPARATOR = " | "  # the layout's own bron before it, the attributes' sources after it

GZ321_EXPORT = "GZ321v1.0_export_195_01.txt"
GZ311_EXPORT = "GZ311v2.0_export_181_02.txt"
AW319_XLSX = "AW319v1.4_BERu7.xlsx"
ZH308_XLS = "ZH308v9.0_BERu2.xls"
VEKTOR_JSON = "vektor-doctypes-a986dc5.json"
GZ321_PDF = "GZ321-GZ322v1.0_STBu2.pdf"

# Which sheet gives all of a definition's fields; the order is the preference for carrying
# generic records over.
SHEETS = [
    ("AW319V0104", AW319_XLSX + "#GIS027-028"),
    ("GZ321V0100", GZ321_EXPORT),
    ("GZ311V0200", GZ311_EXPORT),
    ("GZ311V0201", GZ311_EXPORT),
    ("ZH308V0900", ZH308_XLS + "#GIS027-028"),
]

# The vektor doctypes by (name, version, subversion) as the file gives them -> class.
VEKTOR_CLASSES = {
    ("AP304", 7, 2): "AP304V0702", ("AP304_8_0", 8, 0): "AP304V0800",
    ("AW320", 1, 3): "AW320V0104", ("EP301", 1, 2): "EP301V0102", ("EP302", 1, 2): "EP302V0102",
    ("HA304", 4, 2): "HA304V0402", ("HA305", 4, 2): "HA305V0402", ("LH307", 5, 2): "LH307V0502",
    ("LH308", 5, 2): "LH308V0502", ("MZ301", 1, 3): "MZ301V0103", ("MZ302", 1, 3): "MZ302V0103",
    ("OS301", 1, 0): "OS301V0100", ("OS302", 1, 0): "OS302V0100", ("PM304", 3, 2): "PM304V0302",
    ("PM305", 3, 2): "PM305V0302", ("VK301", 2, 2): "VK301V0202", ("VK302", 2, 2): "VK302V0202",
    ("ZH308_8_0", 8, 0): "ZH308V0800", ("ZH309_8_0", 8, 0): "ZH309V0800",
}

# GZ321 1.0, figure 5-1 and table 5-2 of the standard's description (the debtor record 03 is
# outside the definition): kind -> (parent, least, most); "" the top, "*" the record it
# follows, None any number.
GZ321_STRUCTURE = {
    "01": ("", 1, 1), "02": ("", 1, None), "04": ("02", 1, None), "06": ("04", 1, None),
    "16": ("04", 0, None), "17": ("04", 0, None), "98": ("*", 0, None), "99": ("", 1, 1),
}
GZ321_STRUCTURE_BRON = f"{GZ321_PDF} figure 5-1, table 5-2"
GENERIC_STRUCTURE = {"01": ("", 1, 1), "98": ("*", 0, None), "99": ("", 1, 1)}
GENERIC_STRUCTURE_BRON = (f"the generic format: the file opens with the header and closes with "
                          f"the trailer, once each; a comment record belongs under the record it "
                          f"follows ({GZ321_PDF} 5.3.4, table 5-2)")
GENERIC_KINDS = ("01", "98", "99")


class SourceError(Exception):
    pass


class Field:
    """One field as a source gives it; absent attributes are empty."""

    def __init__(self, kenmerk, naam, start, lengte, **attributes):
        self.kenmerk = kenmerk
        self.naam = gc_title(naam)
        self.start = start
        self.lengte = lengte
        self.type = attributes.get("type", "")
        self.nummer = attributes.get("nummer", "")
        self.sleutel = attributes.get("sleutel", "")
        self.codelijst = attributes.get("codelijst", "")
        self.texts = {k: v for k, v in attributes.get("texts", {}).items() if v}


def gc_title(name):
    """The catalogue's spelling of a published (upper-case) name."""
    lower = " ".join(name.split(" ")).strip().lower()
    out = []
    for i, c in enumerate(lower):
        if (i == 0 or lower[i - 1] == " ") and c.isalpha() and len(c.upper()) == 1:
            c = c.upper()
        out.append(c)
    return "".join(out)


def clean_text(text):
    """A cell as text lines: each line without blanks at its ends, empty lines dropped."""
    # Other control characters would break a layout file's line: they become blanks.
    lines = ["".join(" " if ord(c) < 0x20 or ord(c) == 0x7F else c for c in line).strip(" ")
             for line in str(text).replace("\r", "\n").split("\n")]
    return "\n".join(line for line in lines if line)


def number_text(value):
    """A cell that holds a whole number, as digits (spreadsheets give 101.0 for 101)."""
    if isinstance(value, float):
        return str(int(value))
    return str(value).strip()


def sheet_fields(rows, header, where):
    """{kenmerk: [Field]} from the rows of a field worksheet, after its header row."""
    col = {name.strip().lower(): i for i, name in enumerate(header)}

    def cell(row, name):
        i = col.get(name.lower())
        return row[i] if i is not None and i < len(row) else ""

    out = {}
    for number, row in rows:
        kenmerk = number_text(cell(row, "Recordcode")).zfill(2)
        if not kenmerk.strip("0 ") and not cell(row, "Naam gegevenselement"):
            continue
        lengte = int(float(cell(row, "Lengte")))
        eind = int(float(cell(row, "Eindpositie")))
        texts = {
            "codelijstnaam": clean_text(cell(row, "Naam codelijst")),
            "waarden": clean_text(cell(row, "Reguliere expressie")),
            "conditie": clean_text(cell(row, "Constraints/condities")),
            "toelichting": "\n".join(t for t in (clean_text(cell(row, "Beschrijving functie")),
                                                 clean_text(cell(row, "Toelichting"))) if t),
        }
        nummer = number_text(cell(row, "Volgnummer")).zfill(4)
        if nummer[:2] != kenmerk:
            raise SourceError(f"{where}:{number}: element number {nummer} outside record {kenmerk}")
        out.setdefault(kenmerk, []).append(Field(
            kenmerk, str(cell(row, "Naam gegevenselement")), eind - lengte + 1, lengte,
            type=str(cell(row, "Type")).strip(), nummer=nummer,
            sleutel=str(cell(row, "Sleutel")).strip(),
            codelijst=str(cell(row, "Code codelijst")).strip(), texts=texts))
    return out


def read_export(path):
    # Vektis' exports are Windows-1252 text; a cell with a double quote in it is written
    # between double quotes, its own doubled.
    with open(path, encoding="cp1252", newline="") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    return sheet_fields(list(enumerate(rows[1:], start=2)), rows[0], path)


def header_index(rows, first, path):
    for i, row in enumerate(rows):
        if row and str(row[0]).strip() == "Standaardcode" and len(row) > 1 and str(row[1]).strip() == first:
            return i
    raise SourceError(f"{path}: no header row beginning Standaardcode, {first}")


XML_NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
          "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}


def xlsx_sheets(path):
    """{worksheet name: [[cell text]]} of an .xlsx workbook."""
    def column(ref):
        n = 0
        for c in ref:
            if not c.isalpha():
                break
            n = n * 26 + ord(c) - 64
        return n - 1

    m = "{%s}" % XML_NS["m"]
    with zipfile.ZipFile(path) as z:
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", XML_NS):
                shared.append("".join(t.text or "" for t in si.iter(m + "t")))
        rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
        target = {r.get("Id"): r.get("Target") for r in rels}
        sheets = {}
        for sheet in ET.fromstring(z.read("xl/workbook.xml")).find("m:sheets", XML_NS):
            part = target[sheet.get("{%s}id" % XML_NS["r"])].lstrip("/")
            if not part.startswith("xl/"):
                part = "xl/" + part
            rows = []
            for row in ET.fromstring(z.read(part)).iter(m + "row"):
                cells = {}
                for c in row.findall("m:c", XML_NS):
                    v = c.find("m:v", XML_NS)
                    if c.get("t") == "s":
                        value = shared[int(v.text)]
                    elif c.get("t") == "inlineStr":
                        value = "".join(t.text or "" for t in c.iter(m + "t"))
                    else:
                        value = v.text if v is not None else ""
                    cells[column(c.get("r"))] = value
                rows.append([cells.get(i, "") for i in range(max(cells) + 1)] if cells else [])
            sheets[sheet.get("name")] = rows
    return sheets


def read_xlsx(path):
    sheets = xlsx_sheets(path)
    rows = sheets["GIS027-028"]
    h = header_index(rows, "Recordnaam", path)
    fields = sheet_fields([(i + 1, r) for i, r in enumerate(rows[h + 1:], start=h + 1)], rows[h],
                          path + "#GIS027-028")
    rows = sheets["GISR504"]
    h = header_index(rows, "Recordcode", path)
    head = [str(c).strip() for c in rows[h]]
    levels = [head.index(f"Level {n}") for n in (1, 2, 3)]
    least_col, most_col = head.index("MinOccur"), head.index("MaxOccur")
    structure = {}
    path_kinds = []  # the kinds of the levels above the current row
    for row in rows[h + 1:]:
        if len(row) <= most_col or not str(row[1]).strip():
            continue
        kenmerk = str(row[1]).strip()
        level = next(n for n, i in enumerate(levels) if str(row[i]).strip())
        path_kinds[level:] = [kenmerk]
        parent = path_kinds[level - 1] if level > 0 else ""
        most = str(row[most_col]).strip()
        place = (parent, int(row[least_col]), None if most == "Unbounded" else int(most))
        if kenmerk == "98":
            # Under every record it may follow: the record before it, whatever its kind.
            place = ("*",) + place[1:]
        if structure.get(kenmerk, place) != place:
            raise SourceError(f"{path}#GISR504: record {kenmerk} in two places: "
                              f"{structure[kenmerk]} and {place}")
        structure[kenmerk] = place
    return fields, structure


def read_xls(path):
    try:
        import xlrd
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")  # Debian's python3-xlrd
        try:
            import xlrd
        except ImportError:
            raise ImportError(f"{path}: reading it needs xlrd (Debian: apt-get install python3-xlrd)")
    sheet = xlrd.open_workbook(path).sheet_by_name("GIS027-028")
    rows = [sheet.row_values(i) for i in range(sheet.nrows)]
    h = header_index(rows, "Recordnaam", path)
    return sheet_fields([(i + 1, r) for i, r in enumerate(rows[h + 1:], start=h + 1)], rows[h],
                        path + "#GIS027-028")


def read_vektor(path):
    """{class: {kenmerk: [Field]}} with type and element number."""
    with open(path, encoding="utf-8") as f:
        doctypes = json.load(f)
    out = {}
    for doctype in doctypes:
        klasse = VEKTOR_CLASSES.get((doctype["name"], doctype["formatVersion"],
                                     doctype["formatSubVersion"]))
        if klasse is None:
            continue
        records = out.setdefault(klasse, {})
        for line_type in doctype["lineTypes"]:
            for e in line_type["lineElementTypes"]:
                records.setdefault(line_type["lineId"], []).append(Field(
                    line_type["lineId"], e["description"], e["startPosition"], e["length"],
                    type=e.get("fieldType", ""), nummer=e.get("lineElementId", "")))
    if set(out) != set(VEKTOR_CLASSES.values()):
        raise SourceError(f"{path}: no doctype for {sorted(set(VEKTOR_CLASSES.values()) - set(out))}")
    return out


def read_sources(vektis):
    src = os.path.join(vektis, "sources")
    aw319, aw319_structure = read_xlsx(os.path.join(src, AW319_XLSX))
    gz311 = read_export(os.path.join(src, GZ311_EXPORT))
    sheets = {
        "AW319V0104": aw319,
        "GZ321V0100": read_export(os.path.join(src, GZ321_EXPORT)),
        "GZ311V0200": gz311,
        "GZ311V0201": gz311,
        "ZH308V0900": read_xls(os.path.join(src, ZH308_XLS)),
    }
    structures = {"AW319V0104": (aw319_structure, AW319_XLSX + "#GISR504"),
                  "GZ321V0100": (GZ321_STRUCTURE, GZ321_STRUCTURE_BRON)}
    return sheets, read_vektor(os.path.join(src, VEKTOR_JSON)), structures


# ---------------------------------------------------------------------------

def clear(veld):
    veld.type = veld.nummer = veld.sleutel = veld.codelijst = ""
    veld.texts = {}


def by_place(fields):
    return {(f.start, f.lengte): f for f in fields}


def fill(layout, sheets, vektor, structures, notes):
    """Sets every attribute of the layout's fields and records from the sources; returns
    {kenmerk: [bron segment]}."""
    klasse = layout.klasse
    bronnen = {}
    sheet_bron = dict(SHEETS).get(klasse)
    for regel in layout.regels:
        segments = bronnen.setdefault(regel.kenmerk, [])
        regel.ouder = regel.voorkomen = None
        for veld in regel.velden:
            clear(veld)
        if klasse in sheets or klasse in vektor:
            fields = (sheets.get(klasse) or vektor[klasse]).get(regel.kenmerk, [])
            places = by_place(fields)
            taken = renamed = 0
            for veld in regel.velden:
                f = places.get((veld.start, veld.lengte))
                if f is None:
                    continue
                if f.naam != veld.naam:
                    notes.append(f"{klasse} {regel.kenmerk} {veld.start}: name {veld.naam!r}, "
                                 f"the source's {f.naam!r}: taken by place")
                    renamed += 1
                veld.type, veld.nummer = f.type, f.nummer
                if klasse in sheets:
                    veld.sleutel, veld.codelijst, veld.texts = f.sleutel, f.codelijst, dict(f.texts)
                taken += 1
            if taken:
                if klasse in sheets:
                    what = "type, nummer, sleutel, codelijst, codelijstnaam, "
                    what += "waarden, " if sheet_bron.startswith(AW319_XLSX) else ""
                    what += "conditie, toelichting"
                    segments.append(f"{what}: {sheet_bron}" + count(taken, regel))
                else:
                    segments.append(f"type, nummer: {VEKTOR_JSON}" + count(taken, regel))
                if renamed:
                    segments[-1] += (f" (by start and length; the source names {renamed} of these "
                                     "fields otherwise)")
            continue
        if regel.kenmerk in GENERIC_KINDS:
            carried = carry_over(regel, sheets, vektor)
            if carried:
                segments.append(carried)
    structure, structure_bron = structures.get(klasse, (GENERIC_STRUCTURE, GENERIC_STRUCTURE_BRON))
    placed = False
    for regel in layout.regels:
        if regel.kenmerk in structure:
            parent, least, most = structure[regel.kenmerk]
            regel.ouder, regel.voorkomen = parent, (least, most)
            bronnen[regel.kenmerk].append(f"ouder, voorkomen: {structure_bron}")
            placed = True
    if klasse in structures:
        missing = [r.kenmerk for r in layout.regels if r.kenmerk not in structure]
        if missing or not placed:
            raise SourceError(f"{klasse}: the structure source lacks records {missing}")
    return bronnen


def count(taken, regel):
    return "" if taken == len(regel.velden) else f" ({taken} of {len(regel.velden)} fields)"


def carry_over(regel, sheets, vektor):
    """Type and element number of a generic record's fields from the same record of a
    published layout, where name, start and length are identical."""
    sources = [(sheets[k], bron) for k, bron in SHEETS] + \
              [(vektor[k], f"{VEKTOR_JSON} ({k})") for k in sorted(vektor)]
    used = []
    taken = 0
    for veld in regel.velden:
        for records, bron in sources:
            f = by_place(records.get(regel.kenmerk, [])).get((veld.start, veld.lengte))
            if f is not None and f.naam == veld.naam and f.type:
                veld.type, veld.nummer = f.type, f.nummer
                if bron not in used:
                    used.append(bron)
                taken += 1
                break
    if not taken:
        return ""
    return (f"type, nummer carried over where name, start and length are identical to record "
            f"{regel.kenmerk} of {', '.join(used)}" + count(taken, regel))


# ---------------------------------------------------------------------------
# Writing a layout file in the built-ins' form

def dash(text):
    return text or "-"


def field_columns(v):
    return [str(v.start), str(v.eind), str(v.lengte), dash(v.type), dash(v.patroon),
            dash(v.verplicht), dash(v.nummer), dash(v.sleutel), dash(v.codelijst),
            gc_quote(v.naam)]


def gc_quote(naam):
    if naam != naam.strip(" \t") or (len(naam) >= 2 and naam[0] == '"' and naam[-1] == '"'):
        return f'"{naam}"'
    return naam


def write_layout(layout, bronnen, first_comment):
    minimum = [len(k) for k in KOLOMMEN[:-1]]
    rows = [field_columns(v) for r in layout.regels for v in r.velden]
    widths = [max([m] + [len(row[i]) for row in rows]) for i, m in enumerate(minimum)]
    right = 3  # start, eind, lengte are right-aligned

    def aligned(cells, lead):
        parts = []
        for i, (cell, width) in enumerate(zip(cells, widths)):
            parts.append(cell.rjust(width) if i < right else cell.ljust(width))
        return lead + "  ".join(parts) + "  " + cells[-1]

    out = []
    if first_comment:
        out.append(first_comment)
    out += [f"standaard  {layout.standaard}", f"versie     {layout.versie}",
            f"subversie  {layout.subversie}",
            "codes      " + " ".join(c or '""' for c in layout.codes)]
    if layout.bron:
        out.append(f"bron       {layout.bron}")
    out.append("kolommen   " + " ".join(KOLOMMEN))
    for r in layout.regels:
        out += ["", f"record {r.kenmerk} {gc_quote(r.naam)}"]
        bron = base_bron(r.bron)
        extra = bronnen.get(r.kenmerk, [])
        if bron or extra:
            out.append("bron " + SEPARATOR.join([bron] + extra if bron else extra))
        if r.ouder is not None:
            least, most = r.voorkomen
            out.append(f"ouder {r.ouder or '-'}")
            out.append(f"voorkomen {least} {'*' if most is None else most}")
        out.append(aligned(list(KOLOMMEN), "#  "))
        for v in r.velden:
            out.append(aligned(field_columns(v), "   ").rstrip())
            for key in gc.TEXT_KEYS:
                for line in v.texts.get(key, "").split("\n"):
                    if line:
                        out.append(f"          {key.ljust(15)}{line}")
    return "\n".join(out) + "\n"


def base_bron(bron):
    return bron.split(SEPARATOR)[0]


def first_comment_of(path):
    with open(path, encoding="utf-8") as f:
        first = f.readline().rstrip("\n")
    return first if first.startswith("#") else ""


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vektis", default=DEFAULT_VEKTIS, help="the folder of Vektis' sources")
    parser.add_argument("--layouts", default=LAYOUTS, help="the built-in layout files")
    parser.add_argument("--check", action="store_true", help="rewrite nothing; exit 1 on a change")
    args = parser.parse_args(argv)
    try:
        sheets, vektor, structures = read_sources(args.vektis)
        layouts = gc.read_layouts(args.layouts)
    except (SourceError, ImportError, gc.InputError, OSError, KeyError, ValueError) as e:
        print(f"error: {e}", file=sys.stderr)
        return 2
    notes = []
    changed = []
    for layout in layouts:
        try:
            bronnen = fill(layout, sheets, vektor, structures, notes)
        except SourceError as e:
            print(f"error: {e}", file=sys.stderr)
            return 2
        text = write_layout(layout, bronnen, first_comment_of(layout.path))
        with open(layout.path, encoding="utf-8", newline="") as f:
            if f.read() == text:
                continue
        changed.append(layout.path)
        if not args.check:
            with open(layout.path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
    for note in notes:
        print(f"note: {note}")
    for path in changed:
        print(("would change " if args.check else "wrote ") + os.path.relpath(path, REPO))
    untyped = {}
    for layout in layouts:
        n = sum(1 for r in layout.regels for v in r.velden if not v.type)
        if n:
            untyped[layout.klasse] = n
    total = sum(len(r.velden) for layout in layouts for r in layout.regels)
    print(f"{len(layouts)} definitions, {total} fields, {sum(untyped.values())} without a type")
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
