#!/usr/bin/env bash
# Runs every test: the native core, the same under the sanitizers, the fuzz
# targets for a minute, then the Windows plug-in and tool under Wine in a
# virtual display, with one wineserver kept for the whole run.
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

# The native core and its tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, where the first report ends the program.
sanitized_build() {
    cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DKORVEX_SANITIZE=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON && cmake --build build/sanitize -j"$(nproc)"
}
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_step "Sanitized build (build/sanitize)" sanitize-build sanitized_build
run_step "Fuzz targets (build/fuzz)" fuzz-build tools/fuzz.sh --build

run_tests "Native tests (build/native)" native-tests build/native -j"$(nproc)"
run_tests "Native tests under ASan and UBSan (build/sanitize)" sanitize-tests build/sanitize -j"$(nproc)"
# A report in a program that went on regardless (a child the test did not
# check) fails the run all the same.
reports=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|UndefinedBehaviorSanitizer' \
    "$logs/sanitize-tests.log" || true)
[ "$reports" = 0 ] || echo "  $reports sanitizer report(s): see build/logs/sanitize-tests.log"

# The fuzz targets, a minute in all, from the corpus in the repository.
fuzz_start=$SECONDS
rm -f "$logs/fuzz.xml"
printf 'Fuzzing, 60 s in all (build/fuzz) ... '
if tools/fuzz.sh --check --time 60 --junit "$logs/fuzz.xml" >"$logs/fuzz-check.log" 2>&1; then
    echo "done ($((SECONDS - fuzz_start)) s): $(tail -n 1 "$logs/fuzz-check.log")"
else
    echo "failed"
    sed 's/^/  /' "$logs/fuzz-check.log" | tail -n 12
fi

source "$root/tools/wine-session.sh"
start_wine_session 1280x1024x24
run_tests "Windows tests under Wine (build/win64)" win64-tests build/win64

python3 "$root/tools/test_summary.py" "Native=$logs/native-tests.xml" "Sanitized=$logs/sanitize-tests.xml" \
    "Fuzz=$logs/fuzz.xml" "Windows=$logs/win64-tests.xml" && [ "$reports" = 0 ] ||
    { echo "Tests failed; full logs: build/logs/{native,sanitize,win64}-tests.log, build/logs/fuzz-*.log"; exit 1; }
