#!/usr/bin/env bash
# Runs every test: the native core, then the Windows plug-in and tool under
# Wine in a virtual display, with one wineserver kept for the whole run.
# Prints the totals, the skipped tests with their reason and the failed ones;
# full logs in build/logs/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
KORVEX_TESTS=1 "$root/tools/build.sh"
source "$root/tools/steps.sh"

run_tests() {  # LABEL NAME BUILD_DIR CTEST_OPTION...
    local label=$1 name=$2 start=$SECONDS
    printf '%s ... ' "$label"
    rm -f "$logs/$name.xml"
    ctest --test-dir "$3" --output-on-failure --output-junit "$logs/$name.xml" "${@:4}" >"$logs/$name.log" 2>&1 || true
    echo "done ($((SECONDS - start)) s)"
}

run_tests "Native tests (build/native)" native-tests build/native -j"$(nproc)"
source "$root/tools/wine-session.sh"
start_wine_session 1280x1024x24
run_tests "Windows tests under Wine (build/win64)" win64-tests build/win64

python3 "$root/tools/test_summary.py" "Native=$logs/native-tests.xml" "Windows=$logs/win64-tests.xml" ||
    { echo "Tests failed; full logs: build/logs/native-tests.log, build/logs/win64-tests.log"; exit 1; }
