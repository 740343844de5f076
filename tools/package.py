#!/usr/bin/env python3
"""Writes the release files of the Windows build (run by CMake, see
cmake/Package.cmake):

- the plug-in's zip: Korvex.dll at its root, as the host installs it, and the
  licence; beside it its SHA-256 as sha256sum writes it;
- the host's plug-in-list entry for that zip, as JSON: its id is the zip's
  SHA-256, its version the DLL's file version, its repository the address the
  zip has once it is attached to the version's release;
- the korvex tool's own zip, korvex.exe and the licence, and its SHA-256.
"""
import argparse
import hashlib
import json
import zipfile
from pathlib import Path


def write_zip(path, files):
    """files: (name in the zip, file on disk) pairs."""
    path.parent.mkdir(parents=True, exist_ok=True)
    partial = path.with_name(path.name + ".partial")
    with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        for name, source in files:
            archive.write(source, arcname=name)
    partial.replace(path)
    digest = hashlib.sha256(path.read_bytes()).hexdigest()
    path.with_name(path.name + ".sha256").write_text(f"{digest}  {path.name}\n", encoding="ascii")
    return digest


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--version", required=True, help="the DLL's file version, e.g. 1.9.0.0")
    parser.add_argument("--dll", required=True, type=Path)
    parser.add_argument("--tool", required=True, type=Path, help="korvex.exe")
    parser.add_argument("--licence", required=True, type=Path)
    parser.add_argument("--plugin-zip", required=True, type=Path)
    parser.add_argument("--plugin-list-entry", required=True, type=Path)
    parser.add_argument("--tool-zip", required=True, type=Path)
    parser.add_argument("--homepage", required=True, help="the project's GitHub address")
    parser.add_argument("--author", required=True)
    parser.add_argument("--description", required=True)
    options = parser.parse_args()

    licence = ("LICENSE.txt", options.licence)
    plugin_id = write_zip(options.plugin_zip, [("Korvex.dll", options.dll), licence])
    write_zip(options.tool_zip, [("korvex.exe", options.tool), licence])

    homepage = options.homepage.rstrip("/")
    entry = {
        "folder-name": "Korvex",
        "display-name": "Korvex",
        "version": options.version,
        "id": plugin_id,
        "repository": f"{homepage}/releases/download/v{options.version}/{options.plugin_zip.name}",
        "description": options.description,
        "author": options.author,
        "homepage": homepage,
    }
    options.plugin_list_entry.write_text(json.dumps(entry, indent=4, ensure_ascii=False) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
