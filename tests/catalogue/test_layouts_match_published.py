"""The built-in layout files against the published layouts beside the repository, field by
field, so that a later correction there is noticed here. Skipped (exit 77) where the
published layouts are absent.

    python3 test_layouts_match_published.py [<repo> [<vektis folder>]]
"""

import csv
import os
import sys

SKIPPED = 77
HEADER = ["kenmerk", "record_name", "field_name", "length", "start", "end", "patroon",
          "verplicht", "source"]

# Records that a published layout holds but the definition's record set leaves out: the
# debtor record of every olmeca/vektor layout.
EXPECTED_ABSENT = {
    (klasse, "03") for klasse in (
        "AP304V0702", "AP304V0800", "AW320V0104", "EP301V0102", "EP302V0102", "HA304V0402",
        "HA305V0402", "LH307V0502", "LH308V0502", "MZ301V0103", "MZ302V0103", "OS301V0100",
        "OS302V0100", "PM304V0302", "PM305V0302", "VK301V0202", "VK302V0202", "ZH308V0800",
        "ZH309V0800")
}

# The olmeca/vektor layouts of these six return messages name the return trailer's counters
# as the declaration trailer does (their own OS302V0100 and ZH309V0800 carry the "Retour"
# names); the catalogue's tables name them as every other return trailer.
RETURN_TRAILER_NAMES = {
    "Aantal Verzekerdenrecords": "Aantal Verzekerdenrecords Retour",
    "Aantal Debiteurrecords": "Aantal Debiteurrecords Retour",
    "Aantal Prestatierecords": "Aantal Prestatierecords Retour",
    "Aantal Commentaarrecords": "Aantal Commentaarrecords Retour",
    "Totaal Aantal Detailrecords": "Totaal Aantal Detailrecords Retour",
    "Totaal Declaratiebedrag": "Totaal Ingediend Declaratiebedrag",
    "Indicatie Debet/credit": "Indicatie Debet/credit (01)",
}
EXPECTED_NAMES = {
    (klasse, "99"): RETURN_TRAILER_NAMES for klasse in (
        "EP302V0102", "HA305V0402", "LH308V0502", "MZ302V0103", "PM305V0302", "VK302V0202")
}


def title_case(name):
    """The catalogue's spelling of a published (upper-case) name: all lower case, then the
    first character of every blank-separated word upper-cased when it is a letter."""
    lower = name.lower()
    out = []
    for i, c in enumerate(lower):
        if (i == 0 or lower[i - 1] == " ") and c.isalpha() and len(c.upper()) == 1:
            c = c.upper()
        out.append(c)
    return "".join(out)


def read_published(path):
    """{kenmerk: [(line, row)]}, rows as dicts of HEADER."""
    records = {}
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    if not rows or rows[0] != HEADER:
        raise ValueError(f"{path}:1: unexpected header row")
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != len(HEADER):
            raise ValueError(f"{path}:{number}: {len(row)} columns, expected {len(HEADER)}")
        entry = dict(zip(HEADER, row))
        records.setdefault(entry["kenmerk"], []).append((number, entry))
    return records


def compare(layout, published, tsv_path, used):
    """The differences between one layout file and one published layout, as messages."""
    problems = []
    regels = {r.kenmerk: r for r in layout.regels}
    rel = os.path.basename(tsv_path)
    for kenmerk, rows in sorted(published.items()):
        key = (layout.klasse, kenmerk)
        regel = regels.get(kenmerk)
        if regel is None:
            if key in EXPECTED_ABSENT:
                used.add(("absent", key))
            else:
                problems.append(f"{layout.klasse} record {kenmerk}: published ({rel}:{rows[0][0]}) "
                                f"but not in {layout.path}")
            continue
        if key in EXPECTED_ABSENT:
            problems.append(f"{layout.klasse} record {kenmerk}: listed as left out, but "
                            f"{layout.path}:{regel.line} has it")
        if len(regel.velden) != len(rows):
            problems.append(f"{layout.klasse} record {kenmerk} ({layout.path}:{regel.line}): "
                            f"{len(regel.velden)} fields, the published layout ({rel}) "
                            f"{len(rows)}")
        names = EXPECTED_NAMES.get(key, {})
        for veld, (number, row) in zip(regel.velden, rows):
            at = f"{layout.klasse} record {kenmerk} ({layout.path}:{veld.line}, {rel}:{number})"
            naam = title_case(row["field_name"])
            if naam != veld.naam:
                if names.get(naam) == veld.naam:
                    used.add(("name", key, naam))
                else:
                    problems.append(f"{at}: name {veld.naam!r}, published {naam!r}")
            published_place = (int(row["length"]), int(row["start"]) + 1, int(row["end"]))
            if (veld.lengte, veld.start, veld.eind) != published_place:
                problems.append(f"{at}: {veld.naam!r} lengte {veld.lengte} at {veld.start}-"
                                f"{veld.eind}, published lengte {published_place[0]} at "
                                f"{published_place[1]}-{published_place[2]}")
            for column, ours in (("patroon", veld.patroon), ("verplicht", veld.verplicht)):
                if row[column] and row[column] != ours:
                    problems.append(f"{at}: {veld.naam!r} {column} {ours or '-'!r}, "
                                    f"published {row[column]!r}")
    return problems


def compare_attributes(layouts, vektis):
    """Every attribute of the built-ins against Vektis' sources where both exist: the fields of
    each definition a source covers, the structure of GZ321 1.0 and AW319 1.4, the generic
    order elsewhere, and the type and number carried over to other generic records."""
    import transcribe_vektis as tv
    sheets, vektor, structures = tv.read_sources(vektis)
    problems = []
    published_generic = {}  # (kind, name, start, length) -> {(type, nummer)}
    for records in list(sheets.values()) + list(vektor.values()):
        for kind in tv.GENERIC_KINDS:
            for f in records.get(kind, []):
                published_generic.setdefault((kind, f.naam, f.start, f.lengte), set()).add(
                    (f.type, f.nummer))
    for klasse, layout in sorted(layouts.items()):
        source = sheets.get(klasse) or vektor.get(klasse)
        full = klasse in sheets
        for regel in layout.regels:
            at = f"{klasse} record {regel.kenmerk} ({layout.path}:{regel.line})"
            if source is not None:
                places = {(f.start, f.lengte): f for f in source.get(regel.kenmerk, [])}
                for veld in regel.velden:
                    f = places.get((veld.start, veld.lengte))
                    ours = (veld.type, veld.nummer, veld.sleutel, veld.codelijst, veld.texts)
                    if f is None:
                        wanted = ("", "", "", "", {})
                    elif full:
                        wanted = (f.type, f.nummer, f.sleutel, f.codelijst, f.texts)
                    else:
                        wanted = (f.type, f.nummer, "", "", {})
                    if ours != wanted:
                        problems.append(f"{at}, field {veld.naam!r} ({layout.path}:{veld.line}): "
                                        f"{ours}, the source gives {wanted}")
            else:
                for veld in regel.velden:
                    if not (veld.type or veld.nummer or veld.sleutel or veld.codelijst or veld.texts):
                        continue
                    key = (regel.kenmerk, veld.naam, veld.start, veld.lengte)
                    if veld.sleutel or veld.codelijst or veld.texts or \
                            (veld.type, veld.nummer) not in published_generic.get(key, set()):
                        problems.append(f"{at}, field {veld.naam!r} ({layout.path}:{veld.line}): "
                                        "attributes no published generic record gives")
            structure = structures.get(klasse, (tv.GENERIC_STRUCTURE, None))[0]
            wanted = structure.get(regel.kenmerk)
            ours = None if regel.ouder is None else (regel.ouder,) + tuple(regel.voorkomen)
            if ours != wanted:
                problems.append(f"{at}: place {ours}, the source gives {wanted}")
    return problems


def main(repo, vektis):
    published_dir = os.path.join(vektis, "layouts")
    if not os.path.isdir(published_dir):
        print(f"skipped: the published layouts are not there ({published_dir} is absent); "
              "they lie beside the repository, never in it")
        return SKIPPED
    sys.path.insert(0, os.path.join(repo, "tools"))
    import layout_files
    layouts = {layout.klasse: layout for layout in
               layout_files.read_layouts(os.path.join(repo, "catalogue", "layouts"))}

    problems = []
    used = set()
    checked = 0
    for entry in sorted(os.listdir(published_dir)):
        if not entry.endswith(".tsv"):
            continue
        klasse = entry[:-4]
        path = os.path.join(published_dir, entry)
        if klasse not in layouts:
            problems.append(f"{path}: a published layout for {klasse}, which has no layout file")
            continue
        problems += compare(layouts[klasse], read_published(path), path, used)
        checked += 1
    # A listed exception that no longer occurs is stale and must go.
    for key in sorted(EXPECTED_ABSENT):
        if ("absent", key) not in used:
            problems.append(f"{key[0]} record {key[1]} is listed as left out, but no published "
                            "layout holds it")
    names_used = {(u[1], u[2]) for u in used if u[0] == "name"}
    for key in sorted(EXPECTED_NAMES):
        if not any(k == key for k, _ in names_used):
            problems.append(f"{key[0]} record {key[1]} is listed with other names, but all "
                            "its names agree")
    for naam in RETURN_TRAILER_NAMES:
        if not any(n == naam for _, n in names_used):
            problems.append(f"the listed name difference {naam!r} occurs nowhere")
    try:
        problems += compare_attributes(layouts, vektis)
        attributes = "; every attribute agrees with the sources"
    except ImportError as e:
        # Only the old .xls workbook needs a library beyond Python's own.
        attributes = f"; attributes not compared: {e}"
    if problems:
        print(f"{len(problems)} difference(s) between catalogue/layouts/ and {vektis}:")
        for problem in problems:
            print(f"  {problem}")
        return 1
    print(f"{checked} published layouts agree with the layout files{attributes}")
    return 0


if __name__ == "__main__":
    REPO = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    VEKTIS = sys.argv[2] if len(sys.argv) > 2 else \
        os.path.join(os.path.dirname(REPO), "shared", "vektis")
    sys.exit(main(REPO, VEKTIS))
