# Sourced by the build and test scripts: each step prints one line, and its
# full output goes to a log under build/logs/, which a failure names last.

root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
logs="$root/build/logs"
mkdir -p "$logs"

# run_step LABEL LOG COMMAND...: runs COMMAND with its output in build/logs/LOG.log;
# on failure shows the first errors and stops the script.
run_step() {
    local label=$1 log="$logs/$2.log" start=$SECONDS
    shift 2
    printf '%s ... ' "$label"
    if "$@" >"$log" 2>&1; then
        echo "done ($((SECONDS - start)) s)"
        local warnings
        warnings=$(grep -c -E 'warning:|CMake Warning' "$log" || true)
        [ "$warnings" = 0 ] || echo "  $warnings warning(s): see ${log#"$root"/}"
    else
        echo "failed"
        { grep -E -m 20 'error|Error|FAILED|failed' "$log" || tail -n 20 "$log"; } | sed 's/^/  /'
        echo "Failed: $label; full log: ${log#"$root"/}"
        exit 1
    fi
}
