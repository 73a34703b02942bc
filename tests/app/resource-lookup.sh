#!/usr/bin/env bash
# Where the client finds its resources when started from elsewhere: the
# installed executable uses the installed folder, a build copied outside the
# source tree uses the folder its build was configured from, and without any
# it stops naming where it looked.
# usage: resource-lookup.sh QUORVEL BUILD_DIR SOURCE_DIR
set -euo pipefail
quorvel=$1
build=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "resource-lookup: $*" >&2; exit 1; }
echo quit >"$work/quit.txt"
# Runs the client from $work with no resource setting in the environment.
run() {
    local exe=$1
    shift
    (cd "$work" && env -u QV_RESOURCE_DIR -u QV_SOURCE_DIR "$@" "$exe" --headless --home "$work/home" \
        --server 127.0.0.1:9 --script "$work/quit.txt")
}

# Installed: <prefix>/bin/quorvel finds <prefix>/share/quorvel/resources.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.out" 2>&1 || fail "install failed: $(cat "$work/install.out")"
[ -x "$work/prefix/bin/quorvel" ] || fail "no installed executable"
[ -f "$work/prefix/share/quorvel/resources/images/1_zixuan.png" ] || fail "no installed pictures"
run "$work/prefix/bin/quorvel" 2>"$work/installed.err" || fail "installed run failed: $(cat "$work/installed.err")"
grep -q "resources from $work/prefix/share/quorvel/resources" "$work/installed.err" ||
    fail "the installed executable used other resources: $(head -3 "$work/installed.err")"

# A build folder outside the source tree: the configured source folder.
mkdir -p "$work/elsewhere"
cp "$quorvel" "$work/elsewhere/quorvel"
run "$work/elsewhere/quorvel" 2>"$work/copied.err" || fail "copied run failed: $(cat "$work/copied.err")"
grep -q "resources from $source/resources" "$work/copied.err" ||
    fail "the copied executable used other resources: $(head -3 "$work/copied.err")"

# None: a clear stop naming the places looked in.
status=0
run "$work/elsewhere/quorvel" QV_RESOURCE_DIR="$work/none" 2>"$work/none.err" || status=$?
[ "$status" -eq 72 ] || fail "without resources the exit status was $status: $(head -3 "$work/none.err")"
grep -q "no resource folder found" "$work/none.err" || fail "no message: $(cat "$work/none.err")"
grep -q "$work/none" "$work/none.err" || fail "the message does not name $work/none: $(cat "$work/none.err")"
echo "resource-lookup: 3 passed, 0 failed"
