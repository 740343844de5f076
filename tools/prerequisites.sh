#!/usr/bin/env bash
# Installs what the build (and, with "test", the test run; with "fuzz", the
# fuzz targets; with "coverage", their coverage too) needs, when missing:
# Debian packages; the sources of the libraries that korvex.exe reads sheets
# with, from the distribution's source packages (the Windows build compiles
# them); and the Scintilla and Lexilla DLLs that the Windows tests drive, built
# from the distribution's source package. Both are cached in the build folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
what=${1:-build}

# The native korvex reads sheets with Debian's minizip, pugixml, libcsv and zlib;
# korvex.exe with the same libraries built from their source packages (dpkg-dev
# unpacks them) and Debian's zlib for MinGW-w64.
build_packages=(cmake make g++ g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libcli11-dev nlohmann-json3-dev
                python3 libminizip-dev libpugixml-dev libcsv-dev zlib1g-dev libz-mingw-w64-dev dpkg-dev)
# clang with libFuzzer and the sanitizers' runtimes: the test run fuzzes too.
fuzz_packages=(clang libclang-rt-14-dev)
# python3-xlrd: the test of the built-in definitions against Vektis' sources reads the old .xls.
test_packages=(googletest libbenchmark-dev python3-xlrd wine wine64 xvfb xauth "${fuzz_packages[@]}")

missing=()
wanted=("${build_packages[@]}")
[ "$what" = test ] && wanted+=("${test_packages[@]}")
[ "$what" = fuzz ] && wanted+=("${fuzz_packages[@]}")
# llvm-profdata and llvm-cov for tools/fuzz.sh --coverage.
[ "$what" = coverage ] && wanted+=("${fuzz_packages[@]}" llvm-14)
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
log="$root/build/logs/prerequisites.log"
mkdir -p "$(dirname "$log")"
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; echo "Failed: installing ${missing[*]}; full log: build/logs/prerequisites.log" >&2; exit 1; }
else
    echo "Prerequisites ($what): all installed"
fi

# Source packages come from the same mirror, suites and components as the
# machine's binary packages.
enable_source_packages() {
    apt-get source --print-uris scite >/dev/null 2>&1 && return 0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -e 's/^Types:.*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            > /etc/apt/sources.list.d/korvex-deb-src.sources
    elif [ -f /etc/apt/sources.list ]; then
        sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/korvex-deb-src.list
    fi
    apt-get update -qq >>"$log" 2>&1
}

# --- Sources of the sheet-reading libraries, for korvex.exe ---
# Unpacked (with Debian's patches) once into build/deps/PACKAGE; the Windows
# build compiles the files it needs from there (cmake/ImportLibraries.cmake).
deps_dir="$root/build/deps"
for package in minizip pugixml libcsv; do
    [ -f "$deps_dir/$package/.korvex-unpacked" ] && continue
    enable_source_packages
    work="$deps_dir/.fetch-$package"
    rm -rf "$work" "${deps_dir:?}/$package"
    mkdir -p "$work"
    (cd "$work" && apt-get source -qq "$package" >>"$log" 2>&1) ||
        { tail -n 20 "$log" >&2; echo "Failed: fetching the source package $package; full log: build/logs/prerequisites.log" >&2; exit 1; }
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$unpacked" ] || { echo "prerequisites: the source package $package did not unpack" >&2; exit 1; }
    mv "$unpacked" "$deps_dir/$package"
    basename "$(find "$work" -maxdepth 1 -name '*.dsc' | head -n 1)" > "$deps_dir/$package/.korvex-unpacked"
    rm -rf "$work"
done

[ "$what" = test ] || exit 0

# --- Scintilla.dll and Lexilla.dll for the test host ---
# Both from the distribution's scite source package, which holds them side by
# side; each cached in the build folder once built.
sci_dir="$root/build/scintilla"
sci_dll="$sci_dir/Scintilla.dll"
lex_dir="$root/build/lexilla"
lex_dll="$lex_dir/Lexilla.dll"
[ -f "$sci_dll" ] && [ -f "$lex_dll" ] && exit 0

enable_source_packages
work="$root/build/scite-src"
rm -rf "$work"
mkdir -p "$work" "$sci_dir" "$lex_dir"
(cd "$work" && apt-get source -qq scite >/dev/null 2>&1)
sci_src=$(find "$work" -maxdepth 3 -type d -path '*/scintilla/win32' | head -n 1)
[ -n "$sci_src" ] || { echo "prerequisites: no scintilla/win32 in the scite source package" >&2; exit 1; }
lex_src="$sci_src/../../lexilla/src"
[ -f "$lex_src/makefile" ] || { echo "prerequisites: no lexilla/src in the scite source package" >&2; exit 1; }
include="$sci_src/../include"
triple=x86_64-w64-mingw32

if [ ! -f "$sci_dll" ]; then
    # The host's editor takes pointer-sized character ranges; upstream's are
    # long, 32-bit on Win64.
    sed -i 's/^typedef long Sci_PositionCR;/typedef intptr_t Sci_PositionCR;/' "$include/Sci_Position.h"
    sed -i 's/^using PositionCR = long;/using PositionCR = intptr_t;/' "$include/ScintillaStructures.h"
    grep -q 'typedef intptr_t Sci_PositionCR;' "$include/Sci_Position.h"
    grep -q 'using PositionCR = intptr_t;' "$include/ScintillaStructures.h"

    echo "Building Scintilla.dll"
    make -C "$sci_src" -j"$(nproc)" CXX=$triple-g++-posix AR=$triple-ar RANLIB=$triple-ranlib \
         WINDRES=$triple-windres ../bin/Scintilla.dll >"$sci_dir/build.log" 2>&1 ||
        { tail -n 30 "$sci_dir/build.log" >&2; echo "Failed: building Scintilla.dll; full log: build/scintilla/build.log" >&2; exit 1; }
    cp "$sci_src/../bin/Scintilla.dll" "$sci_dll"
fi

if [ ! -f "$lex_dll" ]; then
    # The lexers for a document's syntax colouring; the runtime linked in, so
    # that the DLL loads beside the test programs alone.
    echo "Building Lexilla.dll"
    make -C "$lex_src" -j"$(nproc)" windir=1 CXX=$triple-g++-posix AR=$triple-ar RANLIB=$triple-ranlib \
         WINDRES=$triple-windres \
         LDFLAGS="-shared -mwindows -Wl,--kill-at -static -static-libgcc -static-libstdc++ -s" \
         ../bin/lexilla.dll >"$lex_dir/build.log" 2>&1 ||
        { tail -n 30 "$lex_dir/build.log" >&2; echo "Failed: building Lexilla.dll; full log: build/lexilla/build.log" >&2; exit 1; }
    cp "$lex_src/../bin/lexilla.dll" "$lex_dll"
fi
rm -rf "$work"
