#!/usr/bin/env python3
"""Reads the built-in layout files for the project's tools, and writes the README's table of
supported standards from them.

Input: catalogue/layouts/<CLASS>.layout, one per definition, in the format of
docs/LAYOUTS.md (the build compiles them into the plug-in and the tool as text, and Korvex
reads them with its own reader). Output: the table between the README's markers.

A fault in a layout file stops the run with file:line and writes nothing. With --check, it
writes nothing and exits 1 when the table is not what the files give.

    python3 tools/layout_files.py [--layouts DIR] [--readme FILE] [--check] [--quiet]
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass, field as dc_field

TOOL = "tools/layout_files.py"

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_LAYOUTS = os.path.join(REPO, "catalogue", "layouts")
DEFAULT_README = os.path.join(REPO, "README.md")
README_BEGIN = "<!-- standards:begin -->"
README_END = "<!-- standards:end -->"

# The limits of docs/LAYOUTS.md; that of 100 records needs no check, as two digits give
# at most 100 record kinds.
MAX_FILE_BYTES = 4 * 1024 * 1024
MAX_LINE_BYTES = 4096
MAX_FIELDS = 1000
MAX_RECORD_LENGTH = 100_000

STANDAARD = re.compile(r"[A-Z]{2,3}[0-9]{3}")
TWO_DIGITS = re.compile(r"[0-9]{2}")
THREE_DIGITS = re.compile(r"[0-9]{3}")
NUMBER = re.compile(r"[0-9]+")
VERPLICHT = re.compile(r"[A-Z]")
TYPES = ("N", "AN", "-")
SLEUTELS = ("T", "L", "-")
FOUR_DIGITS = re.compile(r"[0-9]{4}")
HEAD_KEYS = ("standaard", "versie", "subversie", "codes", "bron", "kolommen")
# The field columns: these six first, `naam` last, the optional ones between in any order.
FIRST_COLUMNS = ("start", "eind", "lengte", "type", "patroon", "verplicht")
OPTIONAL_COLUMNS = ("nummer", "sleutel", "codelijst")
# Texts of the field above them; a repeated keyword continues the text on a new line.
TEXT_KEYS = ("waarden", "codelijstnaam", "conditie", "toelichting")
UNBOUNDED = "*"
# Where Korvex reads the header: record kind, message code, version, subversion.
HEADER_FIELDS = ((1, 2, "the record kind"), (3, 5, "the message code"),
                 (6, 7, "the version"), (8, 9, "the subversion"))


class InputError(Exception):
    pass


def fail(where, message):
    raise InputError(f"{where}: {message}")


@dataclass
class Veld:
    naam: str
    start: int        # as in the file: from 1, end included
    eind: int
    lengte: int
    type: str         # "" where the file gives "-"
    patroon: str
    verplicht: str
    line: int
    nummer: str = ""
    sleutel: str = ""
    codelijst: str = ""
    texts: dict = dc_field(default_factory=dict)  # TEXT_KEYS -> text, lines joined by "\n"


@dataclass
class Regel:
    kenmerk: str
    naam: str
    line: int
    bron: str = ""
    velden: list = dc_field(default_factory=list)
    ouder: str = None      # None: no place given; "" at the top; "*" the record it follows
    voorkomen: tuple = None  # (min, max), max None for any number
    lines: dict = dc_field(default_factory=dict)  # ouder/voorkomen -> line number

    @property
    def partial(self):
        """Only the record kind is known: no published layout gives the rest."""
        return len(self.velden) == 1


@dataclass
class Layout:
    path: str
    standaard: str = None
    versie: str = None
    subversie: str = None
    codes: list = None
    bron: str = ""
    kolommen: tuple = FIRST_COLUMNS + ("naam",)
    lines: dict = dc_field(default_factory=dict)   # head key -> line number
    regels: list = dc_field(default_factory=list)

    @property
    def klasse(self):
        return f"{self.standaard}V{self.versie}{self.subversie}"


# ---------------------------------------------------------------------------
# Reading a layout file

def split_words(line, count):
    """The first `count` words (separated by blanks or tabs) and the rest of the line
    without the blanks around it."""
    words = []
    i = 0
    while len(words) < count:
        while i < len(line) and line[i] in " \t":
            i += 1
        j = i
        while j < len(line) and line[j] not in " \t":
            j += 1
        if i == j:
            break
        words.append(line[i:j])
        i = j
    return words, line[i:].strip(" \t")


def has_control(text):
    return any(ord(c) < 0x20 or ord(c) == 0x7F for c in text)


def parse_name(text, where, what):
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        text = text[1:-1]
    if not text.strip(" "):
        fail(where, f"{what} has no name")
    if has_control(text):
        fail(where, f"control character in the name of {what}")
    return text


def parse_number(word, where, column):
    if not NUMBER.fullmatch(word):
        fail(where, f"{column} {word!r} is not a number")
    value = int(word)
    if value < 1:
        fail(where, f"{column} must be at least 1")
    return value


def text_lines(path):
    """(number, text) of every line, after the checks on the file as a whole."""
    if not os.path.isfile(path):
        fail(path, "not a file")
    size = os.path.getsize(path)
    if size > MAX_FILE_BYTES:
        fail(f"{path}:1", f"the file has {size} bytes, more than 4 MiB")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        fail(path, f"cannot be read: {e.strerror}")
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    raw_lines = data.split(b"\n")
    if raw_lines[-1] == b"":
        raw_lines.pop()
    for number, raw in enumerate(raw_lines, start=1):
        where = f"{path}:{number}"
        if raw.endswith(b"\r"):
            raw = raw[:-1]
        if len(raw) > MAX_LINE_BYTES:
            fail(where, f"the line has {len(raw)} bytes, more than 4,096")
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:
            fail(where, "not UTF-8 text")
        if "\r" in text:
            fail(where, "carriage return inside the line")
        if has_control(text.replace("\t", "")):
            fail(where, "control character in the line")
        yield number, text


def parse_head(layout, key, rest, where, number):
    if key in layout.lines:
        fail(where, f"{key} given twice (first on line {layout.lines[key]})")
    layout.lines[key] = number
    if key == "bron":
        if not rest:
            fail(where, "bron needs a text")
        layout.bron = rest
        return
    values = re.split(r"[ \t]+", rest) if rest else []
    if key == "kolommen":
        middle = values[len(FIRST_COLUMNS):-1]
        if (tuple(values[:len(FIRST_COLUMNS)]) != FIRST_COLUMNS or values[-1:] != ["naam"]
                or any(c not in OPTIONAL_COLUMNS for c in middle) or len(set(middle)) != len(middle)):
            fail(where, "kolommen names start eind lengte type patroon verplicht, then any of "
                        "nummer sleutel codelijst once each, then naam")
        layout.kolommen = tuple(values)
        return
    if key == "codes":
        if not values:
            fail(where, "codes needs at least one message code")
        for code in values:
            if code != '""' and not THREE_DIGITS.fullmatch(code):
                fail(where, f"message code {code!r} is not three digits (\"\" for an empty entry)")
        layout.codes = ["" if code == '""' else code for code in values]
        if len(set(layout.codes)) != len(layout.codes):
            fail(where, "a message code listed twice")
        return
    if len(values) != 1:
        fail(where, f"{key} takes one value")
    value = values[0]
    if key == "standaard":
        if not STANDAARD.fullmatch(value):
            fail(where, f"standaard {value!r} is not two or three capital letters and three digits")
        layout.standaard = value
    else:
        if not TWO_DIGITS.fullmatch(value):
            fail(where, f"{key} {value!r} is not two digits")
        setattr(layout, key, value)


def parse_field(layout, regel, line, where, number):
    count = len(layout.kolommen) - 1
    words, rest = split_words(line, count)
    if len(words) < count or not rest:
        words_for = {7: "seven", 8: "eight", 9: "nine", 10: "ten"}
        fail(where, f"a field has {words_for[count + 1]} columns: {' '.join(layout.kolommen)}")
    extra = dict(zip(layout.kolommen[len(FIRST_COLUMNS):-1], words[len(FIRST_COLUMNS):]))
    start = parse_number(words[0], where, "start")
    eind = parse_number(words[1], where, "eind")
    lengte = parse_number(words[2], where, "lengte")
    type_, patroon, verplicht = words[3:6]
    if eind != start + lengte - 1:
        fail(where, f"eind {eind} is not start {start} + lengte {lengte} - 1 = {start + lengte - 1}")
    expected = regel.velden[-1].eind + 1 if regel.velden else 1
    if start != expected:
        if regel.velden:
            fail(where, f"the field starts at {start}; the previous one ends at {expected - 1}, "
                        f"so it must start at {expected}")
        fail(where, f"the first field starts at {start}, not 1")
    if not regel.velden and lengte != 2:
        fail(where, f"the first field is the record kind, 2 positions wide, not {lengte}")
    if eind > MAX_RECORD_LENGTH:
        fail(where, f"the record runs to {eind}, past 100,000 positions")
    if len(regel.velden) == MAX_FIELDS:
        fail(where, "more than 1,000 fields in the record")
    if type_ not in TYPES:
        fail(where, f"type {type_!r} is not N, AN or -")
    if verplicht != "-" and not VERPLICHT.fullmatch(verplicht):
        fail(where, f"verplicht {verplicht!r} is not one capital letter or -")
    nummer = extra.get("nummer", "-")
    if nummer != "-" and not (FOUR_DIGITS.fullmatch(nummer) and nummer[:2] == regel.kenmerk):
        fail(where, f"nummer {nummer!r} is not four digits beginning with the record kind "
                    f"{regel.kenmerk}, or -")
    sleutel = extra.get("sleutel", "-")
    if sleutel not in SLEUTELS:
        fail(where, f"sleutel {sleutel!r} is not T, L or -")
    codelijst = extra.get("codelijst", "-")
    naam = parse_name(rest, where, "the field")
    regel.velden.append(Veld(naam, start, eind, lengte, "" if type_ == "-" else type_,
                             "" if patroon == "-" else patroon,
                             "" if verplicht == "-" else verplicht, number,
                             "" if nummer == "-" else nummer, "" if sleutel == "-" else sleutel,
                             "" if codelijst == "-" else codelijst))


def parse_text(regel, key, rest, where):
    if regel is None or not regel.velden:
        fail(where, f"{key} belongs under a field")
    if not rest:
        fail(where, f"{key} needs a text")
    texts = regel.velden[-1].texts
    texts[key] = texts[key] + "\n" + rest if key in texts else rest


def parse_place(layout_regel, key, rest, where, number):
    regel = layout_regel
    if regel.velden:
        fail(where, f"the {key} line of record {regel.kenmerk} comes before its fields")
    if key in regel.lines:
        fail(where, f"{key} given twice (first on line {regel.lines[key]})")
    regel.lines[key] = number
    values = re.split(r"[ \t]+", rest) if rest else []
    if key == "ouder":
        if len(values) != 1 or not (values[0] in ("-", "*") or TWO_DIGITS.fullmatch(values[0])):
            fail(where, "ouder takes a record kind, - (at the top) or * (the record it follows)")
        regel.ouder = "" if values[0] == "-" else values[0]
        return
    if len(values) != 2 or not NUMBER.fullmatch(values[0]) or \
            not (values[1] == UNBOUNDED or NUMBER.fullmatch(values[1])):
        fail(where, "voorkomen takes the least and the most number of times (* for any)")
    least = int(values[0])
    most = None if values[1] == UNBOUNDED else int(values[1])
    if most is not None and (most < least or most == 0):
        fail(where, f"voorkomen {least} {most}: the most is below the least, or 0")
    regel.voorkomen = (least, most)


def check_header_record(path, regel):
    for i, (start, eind, what) in enumerate(HEADER_FIELDS):
        if i >= len(regel.velden):
            fail(f"{path}:{regel.line}", f"the header record lacks {what} at {start}-{eind}")
        veld = regel.velden[i]
        if (veld.start, veld.eind) != (start, eind):
            fail(f"{path}:{veld.line}", f"field {i + 1} of the header record is {what}, "
                                        f"at {start}-{eind}, not {veld.start}-{veld.eind}")


def check_place(path, regel):
    if len(regel.lines) == 1:
        given, = regel.lines
        missing = "voorkomen" if given == "ouder" else "ouder"
        fail(f"{path}:{regel.lines[given]}", f"record {regel.kenmerk} has {given} but no {missing}")


def read_layout(path):
    layout = Layout(path)
    regel = None
    kinds = {}
    last = 1
    for number, line in text_lines(path):
        last = number
        where = f"{path}:{number}"
        stripped = line.strip(" \t")
        if not stripped or stripped.startswith("#"):
            continue
        words, rest = split_words(line, 1)
        key = words[0]
        if key == "record":
            (kenmerk,), naam = split_words(rest, 1) if rest else ([""], "")
            if not TWO_DIGITS.fullmatch(kenmerk):
                fail(where, f"record kind {kenmerk!r} is not two digits")
            if kenmerk in kinds:
                fail(where, f"record {kenmerk} given twice (first on line {kinds[kenmerk]})")
            if regel is not None and not regel.velden:
                fail(f"{path}:{regel.line}", f"record {regel.kenmerk} has no fields")
            if regel is not None:
                check_place(path, regel)
            kinds[kenmerk] = number
            regel = Regel(kenmerk, parse_name(naam, where, f"record {kenmerk}"), number)
            layout.regels.append(regel)
        elif key in HEAD_KEYS and regel is None:
            parse_head(layout, key, rest, where, number)
        elif key == "bron":
            if regel.velden:
                fail(where, f"the bron line of record {regel.kenmerk} comes before its fields")
            if regel.bron:
                fail(where, f"record {regel.kenmerk} has a second bron line")
            if not rest:
                fail(where, "bron needs a text")
            regel.bron = rest
        elif key in HEAD_KEYS:
            fail(where, f"{key} belongs in the head, before the first record")
        elif key in ("ouder", "voorkomen") and regel is not None:
            parse_place(regel, key, rest, where, number)
        elif key in TEXT_KEYS:
            parse_text(regel, key, rest, where)
        elif NUMBER.fullmatch(key):
            if regel is None:
                fail(where, "a field before the first record line")
            parse_field(layout, regel, line, where, number)
        else:
            fail(where, f"unknown line {key!r}: expected record, bron or a field")
    head_end = f"{path}:{layout.regels[0].line}" if layout.regels else f"{path}:{last}"
    for key in ("standaard", "versie", "subversie", "codes"):
        if key not in layout.lines:
            fail(head_end, f"the head lacks {key}")
    if regel is not None and not regel.velden:
        fail(f"{path}:{regel.line}", f"record {regel.kenmerk} has no fields")
    if regel is not None:
        check_place(path, regel)
    for r in layout.regels:
        if r.ouder and r.ouder != "*" and r.ouder not in kinds:
            fail(f"{path}:{r.lines['ouder']}", f"ouder {r.ouder} is not a record of the file")
        if r.ouder == r.kenmerk:
            fail(f"{path}:{r.lines['ouder']}", f"record {r.kenmerk} is its own ouder")
    header = next((r for r in layout.regels if r.kenmerk == "01"), None)
    if header is None:
        fail(f"{path}:{last}", "the header record 01 is missing")
    check_header_record(path, header)
    return layout


def read_layouts(directory):
    """The layout files in class-name order (the registry's), checked one by one and together."""
    if not os.path.isdir(directory):
        fail(directory, "layout folder not found")
    layouts = []
    for entry in sorted(os.listdir(directory)):
        if not entry.endswith(".layout"):
            continue
        path = os.path.join(directory, entry)
        layout = read_layout(path)
        if entry != layout.klasse + ".layout":
            fail(f"{path}:{layout.lines['standaard']}",
                 f"the head makes class {layout.klasse}; the file must be named "
                 f"{layout.klasse}.layout")
        layouts.append(layout)
    if not layouts:
        fail(directory, "no .layout files")
    layouts.sort(key=lambda layout: layout.klasse)
    seen = {}
    for layout in layouts:
        for code in layout.codes:
            key = (code, layout.versie, layout.subversie)
            if code and key in seen:
                fail(f"{layout.path}:{layout.lines['codes']}",
                     f"code {code} at version {layout.versie}.{layout.subversie} "
                     f"is also {seen[key]}'s")
            seen[key] = layout.klasse
    return layouts


# ---------------------------------------------------------------------------
# The README's table of supported standards

def standards_table(layouts):
    lines = ["<!-- Written by tools/layout_files.py from catalogue/layouts/; "
             "edit those, not this table. -->", "",
             "| Class | Standard | Version | Codes | Record kinds | No published layout yet |",
             "|---|---|---|---|---|---|"]
    kinds = partial = 0
    for layout in layouts:
        codes = ", ".join(c for c in layout.codes if c) or "none"
        missing = [r.kenmerk for r in layout.regels if r.partial]
        kinds += len(layout.regels)
        partial += len(missing)
        lines.append(f"| {layout.klasse} | {layout.standaard} | "
                     f"{int(layout.versie)}.{int(layout.subversie)} | {codes} | "
                     f"{' '.join(r.kenmerk for r in layout.regels)} | {' '.join(missing) or '-'} |")
    lines += ["", f"{len(layouts)} definitions, {kinds} record kinds: {kinds - partial} described "
                  f"field by field, {partial} without a published layout yet (Korvex names their "
                  "lines' record but not their fields)."]
    if any(not any(layout.codes) for layout in layouts):
        lines += ["", "Codes \"none\": no message code is settled yet, so no file is recognised "
                      "as that definition."]
    return lines


def readme_with_table(path, layouts):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            lines = f.read().split("\n")
    except FileNotFoundError:
        fail(path, "not found")
    begins = [i for i, line in enumerate(lines) if line.strip() == README_BEGIN]
    ends = [i for i, line in enumerate(lines) if line.strip() == README_END]
    if len(begins) != 1 or len(ends) != 1:
        where = f"{path}:{(begins + ends)[1] + 1}" if len(begins + ends) > 1 else path
        fail(where, f"expected one line {README_BEGIN} and, after it, one line {README_END}")
    if ends[0] < begins[0]:
        fail(f"{path}:{ends[0] + 1}", f"{README_END} comes before {README_BEGIN}")
    lines[begins[0] + 1:ends[0]] = standards_table(layouts)
    return "\n".join(lines)


# ---------------------------------------------------------------------------

def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--layouts", default=DEFAULT_LAYOUTS, help="folder of the .layout files")
    parser.add_argument("--readme", default=DEFAULT_README,
                        help="file whose table of supported standards to rewrite")
    parser.add_argument("--check", action="store_true",
                        help="rewrite nothing; exit 1 when the table is out of date")
    parser.add_argument("--quiet", action="store_true", help="print nothing on success")
    args = parser.parse_args(argv)
    try:
        layouts = read_layouts(args.layouts)
        text = readme_with_table(args.readme, layouts)
    except InputError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    with open(args.readme, "rb") as f:
        current = f.read()
    if current != text.encode("utf-8"):
        if args.check:
            print(f"{args.readme}: the table of supported standards is not what "
                  f"catalogue/layouts/ gives; run {TOOL} and commit the result", file=sys.stderr)
            return 1
        with open(args.readme, "wb") as f:
            f.write(text.encode("utf-8"))
        if not args.quiet:
            print(f"wrote {args.readme}")
    if not args.quiet:
        regels = [r for layout in layouts for r in layout.regels]
        partial = [r for r in regels if r.partial]
        print(f"{len(layouts)} definitions: {len(regels) - len(partial)} records with their "
              f"fields ({sum(len(r.velden) for r in regels if not r.partial)} fields), "
              f"{len(partial)} with the record kind only")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
