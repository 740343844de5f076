"""The tools' reader of layout files (tools/layout_files.py) on files the test writes itself:
bad input stops it with the file and line at fault, good input gives the fields' attributes
and the README table it should.

    python3 test_layout_files.py [<repo>]   (by default the repository it lies in)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = None

GOOD = """\
# a small definition for the tests
standaard  ZZ301
versie     01
subversie  00
codes      998 999
bron       written by the test

record 01 Voorlooprecord
bron the test's header
#  start  eind  lengte  type  patroon  verplicht  naam
       1     2       2  N     -        M          Kenmerk Record
       3     5       3  N     NNN      M          Code
       6     7       2  N     -        M          Versienummer Berichtstandaard
       8     9       2  N     -        C          Subversienummer Berichtstandaard
      10    13       4  -     -        M          "Uzovi-nummer "
      14    20       7  AN    -        S          Reserve

record 99 Sluitrecord
       1     2       2  -     -        -          Kenmerk Record
"""

# GOOD with the optional columns, a record's place, and texts under a field.
RICH = """\
# a small definition for the tests
standaard  ZZ301
versie     01
subversie  00
codes      998 999
bron       written by the test
kolommen   start eind lengte type patroon verplicht nummer sleutel codelijst naam

record 01 Voorlooprecord
bron the test's header
ouder -
voorkomen 1 1
#  start  eind  lengte  type  patroon  verplicht  nummer sleutel codelijst naam
       1     2       2  N     -        M          0101  T  -  Kenmerk Record
       3     5       3  N     NNN      M          - - -  Code
       6     7       2  N     -        M          - - -  Versienummer Berichtstandaard
       8     9       2  N     -        C          - - -  Subversienummer Berichtstandaard
      10    13       4  -     -        M          - - -  "Uzovi-nummer "
      14    20       7  AN    -        S          - - -  Reserve

record 99 Sluitrecord
       1     2       2  -     -        -          - - -  Kenmerk Record
"""

# GOOD's lines: 2-5 standaard to codes, 6 bron, 8 record 01, 9 its bron, 11-16 its fields
# (11 the record kind, 12 the code, 14 the subversion, 15 "Uzovi-nummer ", 16 the filler),
# 18 record 99, 19 its field.

README = "# Title\n\n## Supported standards\n\n<!-- standards:begin -->\nold\n<!-- standards:end -->\n"


def changed(old, new, text=GOOD):
    assert old in text, old
    return text.replace(old, new, 1)


class LayoutFiles(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="korvex-layout-files-")
        self.layouts = os.path.join(self.scratch, "layouts")
        self.readme = os.path.join(self.scratch, "README.md")
        os.mkdir(self.layouts)
        with open(self.readme, "w", encoding="utf-8", newline="") as f:
            f.write(README)

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def write(self, name, content):
        path = os.path.join(self.layouts, name)
        with open(path, "wb") as f:
            f.write(content.encode("utf-8") if isinstance(content, str) else content)
        return path

    def run_generator(self, *extra):
        return subprocess.run(
            [sys.executable, os.path.join(REPO, "tools", "layout_files.py"),
             "--layouts", self.layouts, "--readme", self.readme, *extra],
            capture_output=True, text=True)

    def readme_text(self):
        with open(self.readme, encoding="utf-8") as f:
            return f.read()

    def assert_fails(self, where, message):
        before = self.readme_text()
        result = self.run_generator()
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(f"{where}: {message}", result.stderr)
        self.assertEqual(self.readme_text(), before, "nothing is written on a fault")

    def test_bad_layout_names_file_and_line(self):
        cases = [
            # (what, file content, line at fault, message)
            ("eind off by one", changed("      10    13       4", "      10    14       4"),
             15, "eind 14 is not start 10 + lengte 4 - 1 = 13"),
            ("a gap", changed("      10    13       4  -", "      11    14       4  -"),
             15, "the field starts at 11; the previous one ends at 9"),
            ("an overlap", changed("       8     9       2", "       7     8       2"),
             14, "the field starts at 7; the previous one ends at 7"),
            ("first field not at 1", changed("       1     2       2  -     -        -",
                                             "       2     3       2  -     -        -"),
             19, "the first field starts at 2, not 1"),
            ("record kind 3 wide", changed("       1     2       2  -     -        -",
                                           "       1     3       3  -     -        -"),
             19, "the first field is the record kind, 2 positions"),
            ("code not at 3-5", changed("       3     5       3  N     NNN      M          Code\n"
                                        "       6     7       2",
                                        "       3     4       2  N     NNN      M          Code\n"
                                        "       5     7       3"),
             12, "field 2 of the header record is the message code, at 3-5, not 3-4"),
            ("header too short", changed(GOOD[GOOD.index("       6     7"):GOOD.index("\nrecord 99")], ""),
             8, "the header record lacks the version at 6-7"),
            ("no header record", changed("record 01", "record 02"), 19,
             "the header record 01 is missing"),
            ("record kind twice", changed("record 99", "record 01"), 18,
             "record 01 given twice (first on line 8)"),
            ("record kind one digit", changed("record 99", "record 9"), 18,
             "record kind '9' is not two digits"),
            ("record without name", changed("record 99 Sluitrecord", "record 99"), 18,
             "record 99 has no name"),
            ("record without fields", GOOD + "\nrecord 98 Commentaarrecord\n", 21,
             "record 98 has no fields"),
            ("unknown type", changed("  AN    -        S", "  A     -        S"), 16,
             "type 'A' is not N, AN or -"),
            ("two-letter verplicht", changed("        S          Reserve", "        SS         Reserve"),
             16, "verplicht 'SS' is not one capital letter or -"),
            ("lengte not a number", changed("       7  AN", "      7a  AN"), 16,
             "lengte '7a' is not a number"),
            ("field without name", changed("          Reserve", ""), 16,
             "a field has seven columns"),
            ("empty quoted name", changed("\"Uzovi-nummer \"", "\"\""), 15,
             "the field has no name"),
            ("tab inside a name", changed("Kenmerk Record\n", "Kenmerk\tRecord\n"), 11,
             "control character in the name of the field"),
            ("bad standaard", changed("ZZ301", "Z301"), 2, "standaard 'Z301' is not two or three capital"),
            ("one-digit versie", changed("versie     01", "versie     1"), 3, "versie '1' is not two digits"),
            ("two values for versie", changed("versie     01", "versie     01 02"), 3, "versie takes one value"),
            ("bad code", changed("998 999", "998 99x"), 5, "message code '99x' is not three digits"),
            ("code twice", changed("998 999", "999 999"), 5, "a message code listed twice"),
            ("codes twice", changed("bron       written", "codes      997\nbron       written"), 6,
             "codes given twice (first on line 5)"),
            ("no subversie", changed("subversie  00\n", ""), 7, "the head lacks subversie"),
            ("head key among records", GOOD + "versie 02\n", 20,
             "versie belongs in the head, before the first record"),
            ("field before any record", changed("\nrecord 01", "\n  1  2  2  -  -  M  Kenmerk\nrecord 01"), 8,
             "a field before the first record line"),
            ("unknown word", changed("bron       written", "bronn      written"), 6, "unknown line 'bronn'"),
            ("record bron after fields", changed("Reserve\n", "Reserve\nbron late\n"),
             17, "the bron line of record 01 comes before its fields"),
            ("record bron twice", changed("bron the test's header", "bron one\nbron two"), 10,
             "record 01 has a second bron line"),
            ("file name not the class", changed("ZZ301", "ZZ302"), 2,
             "the head makes class ZZ302V0100; the file must be named ZZ302V0100.layout"),
            ("record past the limit", changed("      14    20       7", "      14 100001   99988"), 16,
             "the record runs to 100001, past 100,000 positions"),
            ("line too long", changed("written by the test", "x" * 4100), 6,
             "the line has 4111 bytes, more than 4,096"),
            ("carriage return inside a line", changed("written by", "written\rby"), 6,
             "carriage return inside the line"),
            ("not UTF-8", changed("written by", "written \udcff by").encode("utf-8", "surrogateescape"), 6,
             "not UTF-8 text"),
        ]
        for what, content, line, message in cases:
            with self.subTest(what):
                path = self.write("ZZ301V0100.layout", content)
                self.assert_fails(f"{path}:{line}", message)

    def test_bad_new_parts_name_file_and_line(self):
        rich = RICH
        # Lines: 7 kolommen, 9 record 01, 10 bron, 11 ouder, 12 voorkomen, 14-19 its fields.
        cases = [
            ("nummer of another record", changed("0101  T", "0201  T", rich), 14,
             "nummer '0201' is not four digits beginning with the record kind 01"),
            ("sleutel", changed("0101  T", "0101  X", rich), 14, "sleutel 'X' is not T, L or -"),
            ("most below least", changed("voorkomen 1 1", "voorkomen 2 1", rich), 12,
             "voorkomen 2 1: the most is below the least"),
            ("ouder not a record", changed("ouder -", "ouder 04", rich), 11,
             "ouder 04 is not a record of the file"),
            ("ouder without voorkomen", changed("voorkomen 1 1\n", "", rich), 11,
             "record 01 has ouder but no voorkomen"),
            ("text before any field", changed("ouder -\n", "ouder -\nconditie always\n", rich), 12,
             "conditie belongs under a field"),
            ("too few columns", changed("0101  T  -  Kenmerk", "0101  Kenmerk", rich), 14,
             "a field has ten columns"),
            ("unknown column", changed("sleutel codelijst naam", "sleutel kleur naam", rich), 7,
             "kolommen names start eind lengte type patroon verplicht"),
        ]
        for what, content, line, message in cases:
            with self.subTest(what):
                path = self.write("ZZ301V0100.layout", content)
                self.assert_fails(f"{path}:{line}", message)
        # The rich form itself is good, and the reader takes every attribute.
        rich = changed("0101  T  -  Kenmerk Record\n",
                       "0101  T  COD001-VEKT  Kenmerk Record\n  waarden 01\n  toelichting one\n"
                       "  toelichting \"two\"\n", rich)
        path = self.write("ZZ301V0100.layout", rich)
        result = self.run_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        sys.path.insert(0, os.path.join(REPO, "tools"))
        import layout_files
        layout = layout_files.read_layout(path)
        header, trailer = layout.regels
        veld = header.velden[0]
        self.assertEqual((veld.type, veld.nummer, veld.sleutel, veld.codelijst),
                         ("N", "0101", "T", "COD001-VEKT"))
        self.assertEqual(veld.texts, {"waarden": "01", "toelichting": 'one\n"two"'})
        self.assertEqual((header.ouder, header.voorkomen), ("", (1, 1)))
        self.assertEqual((trailer.ouder, trailer.voorkomen), (None, None))

    def test_two_definitions_may_not_share_a_code_and_version(self):
        self.write("ZZ301V0100.layout", GOOD)
        other = self.write("ZZ302V0100.layout", changed("ZZ301", "ZZ302", changed("998 999", "997 999")))
        self.assert_fails(f"{other}:5", "code 999 at version 01.00 is also ZZ301V0100's")

    def test_readme_markers_are_required(self):
        self.write("ZZ301V0100.layout", GOOD)
        with open(self.readme, "w", encoding="utf-8") as f:
            f.write("# Title\n<!-- standards:begin -->\n")
        self.assert_fails(self.readme, "expected one line <!-- standards:begin --> and, after it")

    def test_good_layout_gives_the_readme_table(self):
        # A byte-order mark and CR LF line ends are allowed.
        self.write("ZZ301V0100.layout", b"\xef\xbb\xbf" + GOOD.replace("\n", "\r\n").encode("utf-8"))
        self.assertEqual(self.run_generator("--check").returncode, 1, "the old table is stale")
        result = self.run_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        readme = self.readme_text()
        self.assertTrue(readme.startswith("# Title\n\n## Supported standards\n\n<!-- standards:begin -->\n"))
        self.assertIn("| ZZ301V0100 | ZZ301 | 1.0 | 998, 999 | 01 99 | 99 |\n", readme)
        self.assertIn("1 definitions, 2 record kinds: 1 described field by field, 1 without", readme)
        self.assertTrue(readme.endswith("<!-- standards:end -->\n"))
        self.assertNotIn("old", readme)
        # Up to date now: checked, and not written again.
        stamp = os.stat(self.readme).st_mtime_ns
        self.assertEqual(self.run_generator("--check").returncode, 0)
        self.assertEqual(self.run_generator().returncode, 0)
        self.assertEqual(stamp, os.stat(self.readme).st_mtime_ns)


if __name__ == "__main__":
    REPO = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    unittest.main(argv=sys.argv[:1])
