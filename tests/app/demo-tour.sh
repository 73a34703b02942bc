#!/usr/bin/env bash
# The headless tour of scripts/run-demo on this build: it runs to its end
# and writes each of its numbered screenshots.
# usage: demo-tour.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "demo-tour: $*" >&2; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY QV_DEMO_BUILD="$build" QV_DEMO_NO_BUILD=1 QV_DEMO_DIR="$work" "$source_dir/scripts/run-demo" \
    >"$work/run.out" 2>&1 || fail "the tour failed: $(tail -5 "$work/run.out")"
if grep -q "script stopped" "$work/run.out"; then fail "the tour stopped: $(grep "script stopped" "$work/run.out")"; fi
shots=$(grep -o 'shot \$shots/[0-9][0-9]-[a-z-]*\.png' "$source_dir/scripts/run-demo" | sed 's/.*\///')
[ -n "$shots" ] || fail "the tour takes no screenshots"
for shot in $shots; do
    [ -s "$work/shots/$shot" ] || fail "no screenshot $shot"
done
echo "demo-tour: ok ($(echo "$shots" | wc -l) screenshots)"
