#!/usr/bin/env python3
"""Checks release zips: each holds exactly the files named, byte for byte, and
its .sha256 file beside it is what sha256sum prints for it.

    check_release_zips.py ZIP NAME=FILE... [-- ZIP NAME=FILE...]...
"""
import hashlib
import sys
import zipfile
from pathlib import Path


def check(zip_path, members, failures):
    zip_path = Path(zip_path)
    expected = dict(member.split("=", 1) for member in members)
    with zipfile.ZipFile(zip_path) as archive:
        names = sorted(archive.namelist())
        if names != sorted(expected):
            failures.append(f"{zip_path.name} holds {names}, expected {sorted(expected)}")
        for name, source in expected.items():
            if name in names and archive.read(name) != Path(source).read_bytes():
                failures.append(f"{zip_path.name}: {name} differs from {source}")
    digest = hashlib.sha256(zip_path.read_bytes()).hexdigest()
    checksum = zip_path.with_name(zip_path.name + ".sha256").read_text(encoding="ascii")
    if checksum != f"{digest}  {zip_path.name}\n":
        failures.append(f"{zip_path.name}.sha256 is {checksum!r}, sha256 is {digest}")


def main(args):
    failures = []
    groups, group = [], []
    for arg in args + ["--"]:
        if arg == "--":
            groups.append(group)
            group = []
        else:
            group.append(arg)
    for zip_path, *members in groups:
        check(zip_path, members, failures)
    for failure in failures:
        print(failure)
    print(f"{len(groups)} zips checked, {len(failures)} fault(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
