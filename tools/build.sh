#!/usr/bin/env bash
# Builds the plug-in and the korvex tool for Windows and the native core with
# the korvex tool, and gathers the results in dist/: Korvex.dll, its zip with
# the SHA-256 and the host's plug-in-list entry, korvex.exe and its zip, and
# the native korvex. One line per step; full logs in build/logs/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source "$root/tools/steps.sh"
# tools/test.sh sets KORVEX_TESTS=1: the tests come with their own needs (Wine,
# the Scintilla DLL), which the plug-in alone does not have.
if [ "${KORVEX_TESTS:-0}" = 1 ]; then needs=test testing=ON; else needs=build testing=OFF; fi
"$root/tools/prerequisites.sh" "$needs"

jobs=$(nproc)
build_tree() {  # BUILD_DIR CONFIGURE_OPTION...
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$testing "${@:2}" && cmake --build "$1" -j"$jobs"
}
windows_options=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake")
[ "$testing" = OFF ] || windows_options+=(-DKORVEX_SCINTILLA_DLL="$root/build/scintilla/Scintilla.dll"
                                             -DKORVEX_LEXILLA_DLL="$root/build/lexilla/Lexilla.dll")
run_step "Native build (build/native)" native-build build_tree build/native
run_step "Windows build (build/win64)" win64-build build_tree build/win64 "${windows_options[@]}"

rm -rf dist
mkdir dist
cp build/win64/bin/Korvex.dll build/win64/bin/korvex.exe build/win64/dist/* dist/
cp build/native/cli/korvex dist/
echo "Results in dist/: $(cd dist && echo *)"
