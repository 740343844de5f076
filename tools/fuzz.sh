#!/usr/bin/env bash
# The libFuzzer targets (tests/fuzz/), built with Debian's clang in build/fuzz.
#
#   tools/fuzz.sh [--time SECONDS] [--jobs N] [TARGET...]
#       Fuzzes each target (all when none is named) for SECONDS (default 600)
#       from its corpus, then merges what it learned into the corpus
#       (tests/fuzz/corpus/TARGET/): libFuzzer's -merge=1 keeps only the inputs
#       that add coverage. Named files there (seeds, regression cases) are
#       always kept; the hashed ones are replaced by the merge. A finding stops
#       the run: its input is kept in build/fuzz-findings/TARGET/. With
#       --jobs N, N processes fuzz each target (libFuzzer's -fork).
#   tools/fuzz.sh --check [--time SECONDS] [--junit FILE]
#       The test run's bounded run: SECONDS in all (default 60), shared by the
#       targets, from a scratch copy of each corpus, which stays as it is. Fails
#       on any finding.
#   tools/fuzz.sh --coverage [TARGET...]
#       Replays each corpus (and what the last --check run found) in a
#       coverage build (build/fuzz-coverage) and prints the line coverage of
#       the folders the target covers (see tests/fuzz/CMakeLists.txt).
#   tools/fuzz.sh --build | --list
#       Only builds the targets | lists them.
#
# Replaying one input, with the events of the caret road told:
#   KORVEX_FUZZ_TRACE=1 build/fuzz/tests/fuzz/caret_road_fuzz FILE
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

mode=run
seconds=
jobs=1
junit=
targets=()
while [ $# -gt 0 ]; do
    case $1 in
        --check | --coverage | --build | --list) mode=${1#--} ;;
        --time) seconds=$2; shift ;;
        --jobs) jobs=$2; shift ;;
        --junit) junit=$2; shift ;;
        -h | --help) sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "fuzz.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
        *) targets+=("$1") ;;
    esac
    shift
done

# Inputs longer than this are cut: every event fits many times over.
max_len=2048
# A single input that runs this long is a finding (a loop without end).
input_timeout=10

configure_and_build() {  # BUILD_DIR CONFIGURE_OPTION...
    local dir=$1
    shift
    # Configured every time (a few seconds): a folder configured by an older
    # tree would not know the targets of this one.
    cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DKORVEX_FUZZ=ON "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target korvex_fuzz_targets
}

# The registered targets, from the build's manifest: name, program, corpus,
# dictionary, the folders it covers.
declare -A program corpus dictionary covers
read_manifest() {  # BUILD_DIR
    local name file folder dict folders
    names=()
    while IFS='|' read -r name file folder dict folders; do
        names+=("$name")
        program[$name]=$file
        corpus[$name]=$folder
        dictionary[$name]=$dict
        covers[$name]=$folders
    done <"$1/fuzz-targets.txt"
    if [ ${#targets[@]} -eq 0 ]; then
        targets=("${names[@]}")
    fi
    for name in "${targets[@]}"; do
        [ -n "${program[$name]:-}" ] || { echo "fuzz.sh: no fuzz target $name (there are: ${names[*]})" >&2; exit 2; }
    done
}

fuzzer_options() {  # NAME
    local options=(-max_len=$max_len -timeout=$input_timeout -print_final_stats=1)
    [ -z "${dictionary[$1]}" ] || options+=(-dict="${dictionary[$1]}")
    echo "${options[@]}"
}

executions() {  # LOG
    sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1
}

case $mode in
build)
    "$root/tools/prerequisites.sh" fuzz
    configure_and_build build/fuzz
    exit 0
    ;;
list)
    configure_and_build build/fuzz >/dev/null
    read_manifest build/fuzz
    printf '%s\n' "${targets[@]}"
    exit 0
    ;;
esac

"$root/tools/prerequisites.sh" "$([ "$mode" = coverage ] && echo coverage || echo fuzz)" >/dev/null
mkdir -p build/logs

if [ "$mode" = coverage ]; then
    out=build/fuzz-coverage
    configure_and_build "$out" -DKORVEX_FUZZ_COVERAGE=ON >build/logs/fuzz-coverage-build.log 2>&1 ||
        { tail -n 20 build/logs/fuzz-coverage-build.log; exit 1; }
    read_manifest "$out"
    for name in "${targets[@]}"; do
        rm -f "$out/$name".profraw
        folders=("${corpus[$name]}")
        [ ! -d "build/fuzz-check/$name" ] || folders+=("build/fuzz-check/$name")
        LLVM_PROFILE_FILE="$out/$name.profraw" "${program[$name]}" -runs=0 $(fuzzer_options "$name") \
            "${folders[@]}" >"build/logs/fuzz-coverage-$name.log" 2>&1
        llvm-profdata-14 merge -sparse "$out/$name.profraw" -o "$out/$name.profdata"
        echo "$name: $(find "${folders[@]}" -maxdepth 1 -type f | wc -l) inputs replayed from ${folders[*]}"
        read -r -a folders <<<"${covers[$name]}"
        llvm-cov-14 report "${program[$name]}" -instr-profile="$out/$name.profdata" "${folders[@]/#/$root/}"
    done
    exit 0
fi

configure_and_build build/fuzz >build/logs/fuzz-build.log 2>&1 || { tail -n 20 build/logs/fuzz-build.log; exit 1; }
read_manifest build/fuzz

if [ "$mode" = check ]; then
    total=${seconds:-60}
    share=$(( total / ${#targets[@]} ))
    [ "$share" -ge 1 ] || share=1
    failed=0
    cases=""
    summary=()
    for name in "${targets[@]}"; do
        work=build/fuzz-check/$name
        findings=build/fuzz-findings/$name
        log=build/logs/fuzz-check-$name.log
        rm -rf "$work"
        mkdir -p "$work" "$findings"
        start=$SECONDS
        if "${program[$name]}" $(fuzzer_options "$name") -max_total_time="$share" \
            -artifact_prefix="$findings/" "$work" "${corpus[$name]}" >"$log" 2>&1; then
            summary+=("$name $(executions "$log") runs")
            cases+="<testcase name=\"fuzz.$name\" classname=\"fuzz\" time=\"$((SECONDS - start))\" status=\"run\">"
            cases+="<system-out>$(executions "$log") runs in ${share} s, no finding</system-out></testcase>"
        else
            failed=1
            artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
            summary+=("$name FAILED")
            echo "$name: finding after $(executions "$log") runs; input: ${artifact:-none}; log: $log"
            grep -E -m 5 'finding|ERROR|runtime error|SUMMARY' "$log" | sed 's/^/  /'
            cases+="<testcase name=\"fuzz.$name\" classname=\"fuzz\" time=\"$((SECONDS - start))\" status=\"fail\">"
            cases+="<failure message=\"finding; input ${artifact:-none}\"/></testcase>"
        fi
    done
    if [ -n "$junit" ]; then
        printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="fuzz">%s</testsuite>\n' "$cases" >"$junit"
    fi
    (IFS=,; echo "${summary[*]}" | sed 's/,/, /g')
    exit $failed
fi

# A developer's run: fuzz, then merge what was learned into the corpus.
for name in "${targets[@]}"; do
    work=build/fuzz-work/$name
    findings=build/fuzz-findings/$name
    log=build/logs/fuzz-$name.log
    mkdir -p "$work" "$findings"
    echo "$name: fuzzing for ${seconds:-600} s (log: $log)"
    fork=()
    [ "$jobs" -le 1 ] || fork=(-fork="$jobs")
    if ! "${program[$name]}" $(fuzzer_options "$name") -max_total_time="${seconds:-600}" "${fork[@]}" \
        -artifact_prefix="$findings/" "$work" "${corpus[$name]}" >"$log" 2>&1; then
        grep -E -m 5 'finding|ERROR|runtime error|SUMMARY' "$log" | sed 's/^/  /'
        echo "$name: a finding; its input is in $findings/ (the corpus is left as it was)"
        exit 1
    fi
    echo "$name: $(executions "$log") runs, no finding"

    # Named files (seeds, regression cases) stay; the hashed ones are chosen anew.
    hashed=(-maxdepth 1 -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}')
    merged=$(mktemp -d)
    find "${corpus[$name]}" -maxdepth 1 -type f -regextype posix-extended ! -regex '.*/[0-9a-f]{40}' \
        -exec cp {} "$merged/" \;
    before=$(find "${corpus[$name]}" -maxdepth 1 -type f | wc -l)
    "${program[$name]}" -merge=1 $(fuzzer_options "$name") "$merged" "${corpus[$name]}" "$work" \
        >>"$log" 2>&1
    find "${corpus[$name]}" "${hashed[@]}" -delete
    find "$merged" "${hashed[@]}" -exec cp {} "${corpus[$name]}/" \;
    rm -rf "$merged"
    echo "$name: corpus $before -> $(find "${corpus[$name]}" -maxdepth 1 -type f | wc -l) inputs," \
         "$(du -sk --apparent-size "${corpus[$name]}" | cut -f1) KiB"
done
