#!/usr/bin/env python3
"""Sums up ctest's JUnit files: a line of totals per run, each skipped test with
its reason, each failed test, and the grand total last. Exits 1 when a test
failed or a run left no results.

    test_summary.py LABEL=JUNIT_FILE...
"""
import re
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(case):
    """What the test said when it skipped: GoogleTest's message after its
    'Skipped' line, else the last line it printed, else ctest's reason."""
    output = (case.findtext("system-out") or "").splitlines()
    for i, line in enumerate(output):
        if re.search(r": Skipped$", line):
            message = [text.strip() for text in output[i + 1:] if text.strip()]
            if message and not message[0].startswith("["):
                return message[0]
    printed = [line.strip() for line in output if line.strip() and not line.startswith("[")]
    if printed:
        return printed[-1]
    skipped = case.find("skipped")
    return skipped.get("message", "") if skipped is not None else ""


def main(runs):
    totals = {"passed": 0, "failed": 0, "skipped": 0}
    ok = True
    for run in runs:
        label, path = run.split("=", 1)
        try:
            cases = list(ElementTree.parse(path).getroot().iter("testcase"))
        except (OSError, ElementTree.ParseError) as error:
            print(f"{label}: no results ({error})")
            ok = False
            continue
        counts = {"passed": 0, "failed": 0, "skipped": 0}
        notes = []
        for case in cases:
            status = case.get("status")
            if status == "run":
                counts["passed"] += 1
            elif status in ("notrun", "disabled"):
                counts["skipped"] += 1
                notes.append(f"  skipped: {case.get('name')}: {skip_reason(case)}")
            else:
                counts["failed"] += 1
                notes.append(f"  FAILED: {case.get('name')}")
        if not cases:
            notes.append("  no test ran")
            ok = False
        print(f"{label}: {counts['passed']} passed, {counts['failed']} failed, {counts['skipped']} skipped")
        for note in notes:
            print(note)
        for key in totals:
            totals[key] += counts[key]
    print(f"Total: {totals['passed']} passed, {totals['failed']} failed, {totals['skipped']} skipped")
    return 0 if ok and totals["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
