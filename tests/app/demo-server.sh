# Sourced by the app scripts: a scratch folder ($work) and the demo server
# on a free port ($port), both gone when the script exits. Set `name` and
# `firmsim` first, then call start_demo_server with any further firmsim
# options.
# The client runs on real time here: beside other test programs, a CPU load
# or a sanitizer, a start can take longer than the script's usual 8 s to show
# a text, so its waits get four times as long (a passing run is no slower).
export QV_SCRIPT_PATIENCE="${QV_SCRIPT_PATIENCE:-4}"
work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$name: $*" >&2; exit 1; }

start_demo_server() {
    "$firmsim" --port 0 --demo "$@" >"$work/firmsim.out" 2>&1 &
    server_pid=$!
    port=
    # Bounded by real time, not by a number of polls: a loaded machine may
    # take a while to start a sanitized server. A server that died stops the
    # wait at once.
    local until=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$until" ]; do
        port=$(grep -o '127\.0\.0\.1:[0-9]*' "$work/firmsim.out" 2>/dev/null | head -1 | cut -d: -f2 || true)
        [ -n "$port" ] && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$port" ] || fail "firmsim did not start: $(cat "$work/firmsim.out")"
}

# Prints how long the script has run at each of its stages, so a slow run
# shows where its time went.
stage() { echo "$name: ${SECONDS}s: $*"; }
