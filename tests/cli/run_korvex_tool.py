#!/usr/bin/env python3
"""Runs the built korvex tool as a user does and checks its exit codes, its
standard output and its standard error, one table of cases for both builds.

    run_korvex_tool.py --version V --expected DIR [--emulator WORD]... TOOL
    run_korvex_tool.py --real-sheets DIR [--emulator WORD]... TOOL
    run_korvex_tool.py --samples DIR [--emulator WORD]... TOOL

With --samples it checks Vektis' GZ321 test files in DIR instead, and exits
77 (skipped) when DIR is absent.

With an emulator (Wine, for korvex.exe) the tool writes Windows line ends: its
output must then have CR LF on every line, and is compared after turning them
into LF. Natively it must have LF only. The files it writes have LF only.

With --real-sheets, it imports Vektis' own sheets from DIR and compares what
the tool then lists with the built-in definitions; where DIR is absent it says
so and exits 77 (skipped).
"""
import argparse
import hashlib
import os
import json
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "import"))
import make_fixtures  # noqa: E402

HOSTILE = "ZH308V09\x1b[2J\x07" + "y" * 3000

# A layout of the user's own and documents in it, for check, show and export.
LAYOUT = """standaard  TS901
versie     01
subversie  00
codes      999
kolommen   start eind lengte type patroon verplicht nummer naam

record 01 Voorlooprecord
   1   2   2  N   -         M  0101  Kenmerk Record
   3   5   3  N   NNN       M  0102  Code Externe-integratiebericht
   6   7   2  N   -         M  0103  Versienummer Berichtstandaard
   8   9   2  N   -         C  0104  Subversienummer Berichtstandaard
  10  20  11  AN  -         S  0105  Reserve

record 02 Regelrecord
   1   2   2  N   -         M  0201  Kenmerk Record
   3  10   8  N   EEJJMMDD  M  0202  Datum
  11  16   6  N   -         M  0203  Bedrag
  17  20   4  AN  -         S  -     Reserve
"""
HEADER = b"019990100" + b" " * 11
LINE = b"0220240115000123    "
LINE2 = b"0220240116000123    "  # a second record: the same one twice is a duplicate
BAD_DATE = b"0220241301000123    "


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version")
    parser.add_argument("--expected", type=Path)
    parser.add_argument("--real-sheets", type=Path)
    parser.add_argument("--samples", type=Path, help="Vektis' GZ321 test files: check them instead")
    parser.add_argument("--emulator", action="append", default=[], help="a word of the emulator's command")
    parser.add_argument("tool")
    options = parser.parse_args()
    windows = bool(options.emulator)
    failures = []

    def run(args, stdin=b""):
        done = subprocess.run(options.emulator + [options.tool] + args, input=stdin, capture_output=True, timeout=120)
        texts = []
        for name, data in (("stdout", done.stdout), ("stderr", done.stderr)):
            lone_lf = data.replace(b"\r\n", b"").count(b"\n")
            if windows and lone_lf:
                failures.append(f"{args}: {name} has {lone_lf} line(s) without CR LF: {data[:300]!r}")
            if not windows and b"\r" in data:
                failures.append(f"{args}: {name} has a CR")
            texts.append(data.replace(b"\r\n", b"\n").decode("utf-8"))
        return done.returncode, texts[0], texts[1]

    def expect(args, code, out=None, out_has=(), err_has=(), err_ok=False, stdin=b"", out_on_failure=False):
        got_code, got_out, got_err = run(args, stdin)
        label = " ".join(repr(a) if len(a) < 40 else repr(a[:40]) + "..." for a in args) or "(no arguments)"
        if got_code != code:
            failures.append(f"{label}: exit {got_code}, expected {code}; stderr: {got_err[:300]!r}")
        if out is not None and got_out != out:
            failures.append(f"{label}: stdout differs from the expected text: {got_out[:300]!r}")
        for text in out_has:
            if text not in got_out:
                failures.append(f"{label}: stdout lacks {text!r}")
        for text in err_has:
            if text not in got_err:
                failures.append(f"{label}: stderr lacks {text!r}: {got_err[:300]!r}")
        if code == 0 and got_err and not err_ok:
            failures.append(f"{label}: success with stderr {got_err[:300]!r}")
        if code != 0 and got_out and not out_on_failure:
            failures.append(f"{label}: failure with stdout {got_out[:300]!r}")
        for line in got_err.splitlines():
            if len(line) > 500 or any(ord(c) < 0x20 or ord(c) == 0x7F for c in line):
                failures.append(f"{label}: stderr line unbounded or with control characters: {line[:80]!r}")
        return got_out
    expect.failures = failures

    if windows:
        # Under Wine the first console program started after the GUI tests once
        # came back with exit 1 and no output at all, and every later one as it
        # should: Wine starting up, not the tool. One run first, not judged.
        subprocess.run(options.emulator + [options.tool, "--version"], capture_output=True, timeout=120)

    if options.real_sheets:
        real_sheets(options.real_sheets, expect)
        return summary(failures, options)
    if options.samples:
        if not options.samples.is_dir():
            print(f"Vektis samples not found: {options.samples} is absent")
            return 77
        with tempfile.TemporaryDirectory() as folder:
            expect.folder = folder
            check_samples(options.samples, expect)
        return summary(failures, options)

    usage = "Usage: korvex [OPTIONS] SUBCOMMAND"
    help_text = expect(["--help"], 0, out_has=[usage, "catalogue", "check", "show", "export", "import", "layout",
                                               "help"])
    expect(["help"], 0, out=help_text)
    catalogue_help = expect(["help", "catalogue"], 0, out_has=["Usage: korvex catalogue [OPTIONS] [CLASS]", "--positions"])
    expect(["catalogue", "--help"], 0, out=catalogue_help)
    expect(["--version"], 0, out=f"korvex {options.version}\n")

    expected = options.expected
    expect(["catalogue", "GZ340V0100"], 0, out=(expected / "GZ340V0100.tsv").read_text(encoding="utf-8"))
    expect(["catalogue", "--positions", "vektis", "GZ340V0100"], 0,
           out=(expected / "GZ340V0100-vektis.tsv").read_text(encoding="utf-8"))
    # Non-ASCII names pass as UTF-8 bytes.
    expect(["catalogue", "AW319V0104"], 0, out_has=["AW319V0104\t"])

    expect(["catalogue", "zh308v0900"], 0, out_has=["ZH308V0900\t101\t01\tVoorlooprecord\tKenmerk Record\t"])
    expect(["catalogue", "ZH308V0703"], 3, err_has=["closest: ZH308V0702, ZH308V0800, ZH308V0900"])
    expect([], 2, err_has=[usage])
    expect(["katalogus"], 2, err_has=["katalogus", "korvex help"])
    expect(["catalogue", "ZH308V0702", "extra"], 2, err_has=["Usage: korvex catalogue"])
    expect(["catalogue", "--positions", "sheet"], 2, err_has=["sheet"])
    expect(["help", "catalog"], 2, err_has=["catalog"])
    expect(["catalogue", HOSTILE], 3, err_has=["\\x1B[2J\\x07yyy", "..."])
    expect(["catalogue", "ZH308V0702", HOSTILE], 2, err_has=["\\x1B[2J\\x07yyy", "..."])
    with tempfile.TemporaryDirectory() as folder:
        check_documents(Path(folder), expect, failures, windows, options)
    with tempfile.TemporaryDirectory() as temporary:
        import_cases(Path(temporary), expect, failures)
    return summary(failures, options)


def summary(failures, options):
    for failure in failures:
        print(failure)
    print(f"korvex tool ({'under ' + options.emulator[0] if options.emulator else 'native'}): "
          f"{'no' if not failures else len(failures)} failure(s)")
    return 1 if failures else 0


def import_cases(temporary, expect, failures):
    """korvex import, layout check and catalogue --layouts, on sheets made by make_fixtures."""
    sheets = temporary / "sheets"
    make_fixtures.main(sheets)
    out = temporary / "layouts"
    out.mkdir()

    expect(["help", "import"], 0, out_has=["Usage: korvex import [OPTIONS] SHEET", "--output"])
    expect(["help", "layout", "check"], 0, out_has=["Usage: korvex layout check [OPTIONS] FILE..."])

    layout = expect(["import", str(sheets / "small.xlsx")], 0,
                    out_has=["standaard  ZZ901\nversie     02\nsubversie  03\ncodes      901 902\n",
                             "\nrecord 03 Debiteurrecord\nbron       small.xlsx, sheet 'Records', rows 16 to 18\n"])
    expect(["import", str(sheets / "small.xlsx"), "-o", str(out)], 0, out_has=["ZZ901V0203.layout: ZZ901V0203, 4 records"])
    written = (out / "ZZ901V0203.layout").read_bytes()
    if written.replace(b"\r\n", b"\n") != layout.encode("utf-8") or b"\r" in written:
        failures.append("import -o DIR: the file differs from standard output, or has a CR")
    expect(["layout", "check", str(out / "ZZ901V0203.layout")], 0, out="")
    expect(["catalogue", "--layouts", str(out), "ZZ901V0203"], 0,
           out_has=["ZZ901V0203\t901,902\t03\tDebiteurrecord\tNaam Debiteur\t25\t2\t27\t\tM\t0312\tAN\t\t\n"])

    # Faults of the sheet: named on standard error with their place, nothing written.
    kept = out / "kept.layout"
    kept.write_bytes(b"as it was")
    expect(["import", str(sheets / "gap.xlsx"), "-o", str(kept)], 1,
           err_has=["gap.xlsx: sheet 'Records', row 14: field 'Cliëntnummer' starts at 12, but the previous field "
                    "'Burgerservicenummer (bsn) Verzekerde' (row 13) ends at 9: positions 10 to 11 are in no field"])
    if kept.read_bytes() != b"as it was":
        failures.append("import -o FILE of a sheet with a fault changed the file")
    # A file that cannot be read as a sheet: 2, as for one that cannot be read at all.
    expect(["import", str(sheets / "truncated.xlsx")], 2, err_has=["truncated.xlsx: ", "damaged or incomplete"])
    expect(["import", str(sheets / "notes.txt")], 2, err_has=["notes.txt: this is not a record-layout sheet"])
    expect(["import", str(sheets / "old.xls")], 2, err_has=["save it as an Excel workbook (.xlsx)"])
    expect(["import", str(sheets / "absent.xlsx")], 2, err_has=["absent.xlsx: there is no such file"])
    expect(["import"], 2, err_has=["SHEET is required", "Usage: korvex import"])
    expect(["import", str(sheets / "small.xlsx"), "-o", str(out / "no" / "such" / "x.layout")], 4,
           err_has=["cannot write"])
    if list(out.glob("*.tmp")) or (out / "no").exists():
        failures.append("import -o into a missing folder left something behind")

    broken = out / "broken.layout"
    broken.write_text("standaard  ZZ\nversie     1\n", encoding="utf-8")
    expect(["layout", "check", str(broken), str(out / "ZZ901V0203.layout")], 1,
           err_has=[f"{broken}:1: standard 'ZZ' is not two or three capital letters followed by three digits\n",
                    f"{broken}:2: versie '1' is not two digits\n", f"{broken}: the head has no 'subversie'"])
    expect(["layout", "check", str(out / "absent.layout")], 2, err_has=["absent.layout: there is no such file"])
    large = temporary / "large.layout"
    large.write_bytes(b"#" * (5 * 1024 * 1024))
    expect(["layout", "check", str(large)], 1, err_has=["large.layout: the file is 5242880 bytes; at most 4194304"])
    expect(["layout"], 2, err_has=["Usage: korvex layout"])
    expect(["catalogue", "--layouts", str(out), "ZZ901V0203"], 0, err_ok=True,
           out_has=["ZZ901V0203\t901,902\t01\tVoorlooprecord\tKenmerk Record\t"],
           err_has=["broken.layout:1: standard 'ZZ' is not two or three capital letters followed by three digits; "
                    "the file is not used"])
    expect(["catalogue", "--layouts", str(out / "absent")], 2, err_has=["no folder named"])


def real_sheets(folder, expect):
    """Vektis' sheets imported, listed beside the built-in definitions of the same class."""
    if not folder.is_dir():
        print(f"skipped: Vektis' sheets are not there: {folder} is absent (they lie beside the repository)")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as temporary:
        for sheet, klasse in (("AW319v1.4_BERu7.xlsx", "AW319V0104"), ("GZ311v2.0_export_181_02.txt", "GZ311V0200"),
                              ("GZ321v1.0_export_195_01.txt", "GZ321V0100")):
            expect(["import", str(folder / sheet), "-o", temporary], 0, out_has=[f"{klasse}.layout"])
            built_in = expect(["catalogue", klasse], 0)
            expect(["catalogue", "--layouts", temporary, klasse], 0, out=built_in)
    expect(["import", str(folder / "ZH308v9.0_BERu2.xls")], 2, err_has=["Excel 97-2003 workbook (.xls)"])


def check_documents(folder, expect, failures, windows, options):
    """check, show and export on files and standard input: the exit codes, the
    streams, and on Windows standard input read in binary mode and wildcards
    expanded by the program itself."""
    layouts = folder / "layouts"
    layouts.mkdir()
    (layouts / "ts901.layout").write_text(LAYOUT, encoding="utf-8")
    correct = folder / "correct.txt"
    correct.write_bytes(HEADER + b"\n" + LINE + b"\n" + LINE2 + b"\n")
    broken = folder / "broken.txt"
    broken.write_bytes(HEADER + b"\n" + LINE + b"\n" + BAD_DATE + b"\n")
    use = ["--layouts", str(layouts)]

    expect(["help", "check"], 0, out_has=["FILE:LINE:COL: LEVEL RULE: MESSAGE [ELEMENT FIELD]", "--format", "--max-per-rule",
                                               "--level", "--codes"])
    expect(["check", *use, str(correct)], 0, out="korvex check: 1 file, 3 lines: no findings\n")
    expect(["check", *use, str(broken), str(correct)], 1, out_on_failure=True,
           out=f"{broken}:3:3: N3 field.date: invalid date: 20241301 [0202 Datum]\n"
               "korvex check: 2 files, 6 lines: 1 finding in 1 file\n")
    # Standard input in binary mode: its CR LF is seen, and its byte 1A is data.
    expect(["check", *use, "-"], 1, stdin=HEADER + b"\r\n" + LINE + b"\r\n" + b"02\x1a" + LINE[3:] + b"\n",
           out_on_failure=True,
           out="<stdin>:3:3: N3 field.date: invalid date: \\x1A0240115 [0202 Datum]\n"
               "<stdin>:3:21: N1 file.line-end: line end LF, earlier CR LF\n"
               "korvex check: 1 file, 3 lines: 2 findings in 1 file\n")
    report = expect(["check", *use, "--format", "json", "--lang", "nl", str(broken)], 1, out_on_failure=True)
    try:
        parsed = json.loads(report)
        finding = parsed["files"][0]["findings"][0]
        if (finding["line"], finding["column"], finding["endColumn"], finding["message"]) != (
                3, 3, 11, "Datum ongeldig: 20241301") or parsed["summary"]["findings"] != 1:
            failures.append(f"check --format json: unexpected report {report[:300]!r}")
    except (ValueError, KeyError, IndexError) as error:
        failures.append(f"check --format json: not the report expected ({error}): {report[:300]!r}")

    expect(["check", str(folder / "missing.txt")], 2, err_has=["missing.txt: there is no such file"],
           out_on_failure=True)
    if windows:
        # cmd.exe hands *.txt over as it is: korvex.exe expands it; what matches nothing stays.
        expect(["check", *use, str(folder / "*.txt")], 1, out_on_failure=True,
               out_has=[f"broken.txt:3:3: N3 field.date: invalid date: 20241301 [0202 Datum]\n",
                        "korvex check: 2 files, 6 lines: 1 finding in 1 file\n"])
        expect(["check", *use, str(folder / "*.none")], 2, out_on_failure=True,
               err_has=["*.none: there is no such file"])
    else:
        # A folder as standard input: the reason in the tool's words, not the C++ library's.
        stdin = os.open(folder, os.O_RDONLY)
        try:
            done = subprocess.run([options.tool, "check", "-"], stdin=stdin, capture_output=True, timeout=60)
        finally:
            os.close(stdin)
        if done.returncode != 2 or done.stderr != b"korvex: <stdin>: standard input is a folder, not a file\n":
            failures.append(f"check - < folder: exit {done.returncode}, stderr {done.stderr[:200]!r}")
    expect(["check", str(folder)], 2, err_has=["this is a folder, not a file"], out_on_failure=True)
    expect(["check", "-"], 2, err_has=["korvex: <stdin>: it is empty"], out_on_failure=True)
    expect(["check", str(correct)], 2, err_has=["code '999'", "--layouts DIR"], out_on_failure=True,
           out_has=[f"{correct}:1:3: N1 file.header.unrecognised"])

    expect(["show", *use, str(broken), "--line", "3"], 0,
           out=f"{broken}:3: record 02 Regelrecord of TS901V0100, 20 positions\n"
               "Field           Number  Type  Position  Value\n"
               "Kenmerk Record  0201    N     1-2       02\n"
               "Datum           0202    N     3-10      20241301\n"
               "Bedrag          0203    N     11-16     000123\n"
               "Reserve         -       AN    17-20         \n")
    expect(["show", *use, str(broken), "--line", "4"], 2, err_has=["there is no line 4: it has 3 lines"])
    expect(["export", *use, str(broken), "--record", "02"], 0,
           out="Kenmerk Record,Datum,Bedrag,Reserve\n02,20240115,000123,\n02,20241301,000123,\n")
    expect(["export", *use, str(broken), "--record", "02", "--header", "nummer"], 0,
           out="0201,0202,0203,Reserve\n02,20240115,000123,\n02,20241301,000123,\n")
    expect(["export", *use, "-", "--record", "02", "--excel"], 0, stdin=correct.read_bytes(),
           out='Kenmerk Record,Datum,Bedrag,Reserve\n'
               '"=""02""","=""20240115""","=""000123""",\n"=""02""","=""20240116""","=""000123""",\n')
    check_editing(folder, expect, failures)


def check_editing(folder, expect, failures):
    """set and trailer: what they print, the files they write, the input left
    as it was without --in-place, and FILE.bak with it."""
    layouts = folder / "layouts"
    use = ["--layouts", str(layouts)]
    document = folder / "edit.txt"
    original = HEADER + b"\r\n" + LINE + b"\r\n" + LINE + b"\r\n"
    document.write_bytes(original)
    out = folder / "edited.txt"
    expect(["set", *use, str(document), "--line", "3", "--field", "Bedrag", "--value", "42", "-o", str(out)], 0,
           out=f"{document}:3: Bedrag (11-16): '000123' -> '000042'\nWrote {out}\n")
    if out.read_bytes() != HEADER + b"\r\n" + LINE + b"\r\n" + b"0220240115000042    \r\n":
        failures.append(f"set -o: wrote {out.read_bytes()!r}")
    expect(["set", *use, str(document), "--line", "3", "--field", "Bedrag", "--value", "1234567"], 1,
           err_has=["line 3: too long: 7 characters, the field holds 6"])
    expect(["set", *use, str(document), "--line", "2", "--field", "Datum", "--value", "20240231", "--in-place"], 1,
           err_has=["invalid date"])
    if document.read_bytes() != original:
        failures.append("set: the input changed without --in-place")
    expect(["set", *use, str(document), "--line", "2", "--field", "0299", "--value", "20240229", "--in-place"], 1,
           err_has=["has no field 0299"])
    expect(["set", *use, str(document), "--line", "2", "--field", "0202", "--value", "20240229", "--in-place"], 0,
           out_has=[f"{document}:2: Datum (3-10): '20240115' -> '20240229'"])
    if document.with_name("edit.txt.bak").read_bytes() != original or \
            document.read_bytes() != original.replace(b"0220240115", b"0220240229", 1):
        failures.append("set --in-place: not the file and backup expected")
    expect(["set", *use, str(document), "--line", "2", "--field", "Datum", "--value", "20240301", "-o", str(folder)], 4,
           err_has=["it is a folder"], out_on_failure=True)
    expect(["trailer", *use, str(document)], 1, err_has=["the definition has no trailer record"])


def check_samples(samples, expect):
    """Vektis' GZ321 1.0 test files: the correct one clean, from a file and from
    standard input; the two with a broken header give the header's finding."""
    correct = samples / "GZ321-basisbestand-correct.ASC"
    clean = ("korvex check: 1 file, 29 lines: no findings; 35 fields not checked for values "
             "(22 code lists unknown; see --codes)\n")
    expect(["check", str(correct)], 0, out=clean)
    expect(["check", "-"], 0, stdin=correct.read_bytes(), out=clean)
    # A tariff record gone: korvex trailer names the three fields that change,
    # writes a file whose trailer the check finds right, and leaves its input as it was.
    lines = correct.read_bytes().splitlines(keepends=True)
    wrong = Path(expect.folder) / "GZ321-wrong-trailer.asc"
    wrong.write_bytes(b"".join(lines[:27] + lines[28:]))
    before = hashlib.sha256(wrong.read_bytes()).hexdigest()
    fixed = Path(expect.folder) / "GZ321-fixed.asc"
    expect(["trailer", str(wrong), "-o", str(fixed)], 0,
           out_has=[f"{wrong}:28: Aantal Tariefrecords (21-26): ", f"{wrong}:28: Totaal Aantal Detailrecords (45-51): ",
                    f"{wrong}:28: Totaal Declaratiebedrag (52-62): ", f"Wrote {fixed}"])
    # The tariff record's performance now lacks one (record.children.missing): the trailer is right.
    checked = expect(["check", str(fixed)], 1, out_on_failure=True)
    if "file.count" in checked or "file.total" in checked:
        expect.failures.append(f"trailer -o: the check still finds the trailer wrong: {checked[:300]!r}")
    if hashlib.sha256(wrong.read_bytes()).hexdigest() != before:
        expect.failures.append("trailer -o: the input changed")
    n1 = samples / "GZ321v1.0_RBCu4_TB_N1_0002_01_v1.asc"
    expect(["check", str(n1)], 2, out_on_failure=True, err_has=["code '@@@'"],
           out_has=[f"{n1}:1:3: N1 file.header.unrecognised: header not recognised: @@@@@@@\n"])
    n3 = samples / "GZ321v1.0_RBCu4_TB_N3_0101_01_v1.asc"
    expect(["check", str(n3)], 1, out_on_failure=True,
           out=f"{n3}:1:1: N1 file.header.missing: first line is not a header record (01)\n"
               "korvex check: 1 file, 29 lines: 1 finding in 1 file; 31 fields not checked for values "
               "(18 code lists unknown; see --codes)\n")
    with tempfile.TemporaryDirectory() as folder:
        check_muller(correct, Path(folder), expect)


def check_muller(correct, folder, expect):
    """The correct file with the first insured person's name made "Müller", saved
    as UTF-8 and as Latin-1: clean, and the same values from show and export
    (written in UTF-8), whether the encoding is named or decided."""
    lines = correct.read_bytes().split(b"\n")
    index = next(i for i, line in enumerate(lines) if line.startswith(b"02"))
    record = lines[index].decode("ascii")
    shown, exported = {}, {}
    for name, codec in (("utf-8", "utf-8"), ("latin1", "cp1252")):
        changed = list(lines)
        changed[index] = (record[:63] + "Müller".ljust(25) + record[88:]).encode(codec)
        path = folder / f"muller-{name}.asc"
        path.write_bytes(b"\n".join(changed))
        for choice in ("auto", name):
            expect(["check", "--encoding", choice, str(path)], 0,
                   out="korvex check: 1 file, 29 lines: no findings; 35 fields not checked for values "
                       "(22 code lists unknown; see --codes)\n")
            out = expect(["show", "--encoding", choice, "--line", str(index + 1), str(path)], 0,
                         out_has=["64-88     Müller                   \n", "142-147   "])
            shown[(name, choice)] = out.replace(str(path), "FILE")
            exported[(name, choice)] = expect(["export", "--encoding", choice, "--record", "02", str(path)], 0,
                                              out_has=[",Müller,"])
    if len(set(shown.values())) != 1 or len(set(exported.values())) != 1:
        expect.failures.append(f"Müller: show or export differ between the encodings: {shown!r}")


if __name__ == "__main__":
    sys.exit(main())
