#!/usr/bin/env python3
"""Runs the built korvex tool as a user does and checks its exit codes, its
standard output and its standard error, one table of cases for both builds.

    run_korvex_tool.py --version V --expected DIR [--emulator WORD]... TOOL

With an emulator (Wine, for korvex.exe) the tool writes Windows line ends: its
output must then have CR LF on every line, and is compared after turning them
into LF. Natively it must have LF only.
"""
import argparse
import subprocess
import sys
from pathlib import Path

HOSTILE = "ZH308V09\x1b[2J\x07" + "y" * 3000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--expected", required=True, type=Path)
    parser.add_argument("--emulator", action="append", default=[], help="a word of the emulator's command")
    parser.add_argument("tool")
    options = parser.parse_args()
    windows = bool(options.emulator)
    failures = []

    def run(args):
        done = subprocess.run(options.emulator + [options.tool] + args, capture_output=True, timeout=120)
        texts = []
        for name, data in (("stdout", done.stdout), ("stderr", done.stderr)):
            lone_lf = data.replace(b"\r\n", b"").count(b"\n")
            if windows and lone_lf:
                failures.append(f"{args}: {name} has {lone_lf} line(s) without CR LF")
            if not windows and b"\r" in data:
                failures.append(f"{args}: {name} has a CR")
            texts.append(data.replace(b"\r\n", b"\n").decode("utf-8"))
        return done.returncode, texts[0], texts[1]

    def expect(args, code, out=None, out_has=(), err_has=()):
        got_code, got_out, got_err = run(args)
        label = " ".join(repr(a) if len(a) < 40 else repr(a[:40]) + "..." for a in args) or "(no arguments)"
        if got_code != code:
            failures.append(f"{label}: exit {got_code}, expected {code}; stderr: {got_err[:300]!r}")
        if out is not None and got_out != out:
            failures.append(f"{label}: stdout differs from the expected text")
        for text in out_has:
            if text not in got_out:
                failures.append(f"{label}: stdout lacks {text!r}")
        for text in err_has:
            if text not in got_err:
                failures.append(f"{label}: stderr lacks {text!r}: {got_err[:300]!r}")
        if code == 0 and got_err:
            failures.append(f"{label}: success with stderr {got_err[:300]!r}")
        if code != 0 and got_out:
            failures.append(f"{label}: failure with stdout {got_out[:300]!r}")
        for line in got_err.splitlines():
            if len(line) > 500 or any(ord(c) < 0x20 or ord(c) == 0x7F for c in line):
                failures.append(f"{label}: stderr line unbounded or with control characters: {line[:80]!r}")
        return got_out

    usage = "Usage: korvex [OPTIONS] SUBCOMMAND"
    help_text = expect(["--help"], 0, out_has=[usage, "catalogue", "help"])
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

    expect(["catalogue", "zh308v0900"], 3, err_has=["ZH308V0900"])
    expect(["catalogue", "ZH308V0703"], 3, err_has=["closest: ZH308V0702, ZH308V0800, ZH308V0900"])
    expect([], 2, err_has=[usage])
    expect(["katalogus"], 2, err_has=["katalogus", "korvex help"])
    expect(["catalogue", "ZH308V0702", "extra"], 2, err_has=["Usage: korvex catalogue"])
    expect(["catalogue", "--positions", "sheet"], 2, err_has=["sheet"])
    expect(["help", "catalog"], 2, err_has=["catalog"])
    expect(["catalogue", HOSTILE], 3, err_has=["\\x1B[2J\\x07yyy", "..."])
    expect(["catalogue", "ZH308V0702", HOSTILE], 2, err_has=["\\x1B[2J\\x07yyy", "..."])

    for failure in failures:
        print(failure)
    print(f"korvex tool ({'under ' + options.emulator[0] if windows else 'native'}): "
          f"{'no' if not failures else len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
