#!/usr/bin/env bash
# The caret benchmark (tests/benchmarks/CaretMoveBenchmark.cpp), after a test
# build, in a Wine session of its own:
#   bash tools/caret-benchmark.sh [MOVES [MEGABYTES]]    every cell, both documents
#   bash tools/caret-benchmark.sh --requests SETUP MOVE  the Wine server requests one
#                                                        move makes, by kind, e.g.
#                                                        --requests on "arrows, across kinds"
#                                                        (the 9 kB document; KORVEX_BENCHMARK_DOCUMENT=large
#                                                        and KORVEX_BENCHMARK_MEGABYTES for the other)
#
# Wine asks its server, another process, for most window operations. On a
# machine whose idle processors sleep deeply (a virtual machine, as CI's),
# waking the server on the other processor costs more than the request
# itself, and the medians then measure those wake-ups instead of the move.
# The session therefore runs on one processor (KORVEX_BENCHMARK_PROCESSOR,
# default 0; "all" leaves it free), with a Wine prefix and server of its own.
# The request counts do not depend on the machine at all.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="$root/build/win64/bin/KorvexCaretBenchmark.exe"
[ -f "$exe" ] || { echo "caret-benchmark: $exe is missing: build the tests first (bash tools/test.sh)" >&2; exit 1; }

processor=${KORVEX_BENCHMARK_PROCESSOR:-0}
if [ "$processor" != all ] && [ -z "${KORVEX_BENCHMARK_PINNED:-}" ]; then
    command -v taskset >/dev/null || { echo "caret-benchmark: taskset is missing (util-linux)" >&2; exit 1; }
    KORVEX_BENCHMARK_PINNED=1 exec taskset -c "$processor" bash "${BASH_SOURCE[0]}" "$@"
fi
export WINEPREFIX="$root/build/wineprefix-benchmark"

# One session: its own display and server, ended with it.
session() {  # COMMAND...
    ( source "$root/tools/wine-session.sh"
      start_wine_session 1280x1024x24
      "$@" )
}

if [ "${1:-}" = --requests ]; then
    [ $# -eq 3 ] || { echo "usage: caret-benchmark.sh --requests SETUP MOVE" >&2; exit 2; }
    # The server traces every request; the difference between many moves and
    # few leaves out what starting the host and loading the document ask.
    few=20 many=60
    count() {  # MOVES SETUP MOVE
        WINEDEBUG=+server session wine "$exe" "$1" "${KORVEX_BENCHMARK_MEGABYTES:-100}" \
            "${KORVEX_BENCHMARK_DOCUMENT:-small}" "$2" "$3" 2>&1 >/dev/null |
            sed -n 's/^[0-9a-f]*: \([a-z_]*\)(.*/\1/p' | sort | uniq -c
    }
    before=$(count "$few" "$2" "$3")
    after=$(count "$many" "$2" "$3")
    echo "Wine server requests per move, $2, $3:"
    join -a 2 -1 2 -2 2 -e 0 -o 0,1.1,2.1 <(sort -k 2 <<<"$before") <(sort -k 2 <<<"$after") |
        awk -v moves=$((many - few)) '{ d = ($3 - $2) / moves; total += d; if (d >= 0.5) printf "%8.1f  %s\n", d, $1 }
             END { printf "%8.1f  all\n", total }' | sort -rn
    exit 0
fi

moves=${1:-200}
megabytes=${2:-100}
# Two processes: after a file check the DLL outlives its host.
session wine "$exe" "$moves" "$megabytes" small
session wine "$exe" "$moves" "$megabytes" large
