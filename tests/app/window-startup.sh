#!/usr/bin/env bash
# Runs the real client in its SDL window (under Xvfb when it is installed,
# else SDL's dummy video driver) against the demo server from a fresh home,
# and drives it with mouse events through the window's own event queue:
# disclaimer, registration through the message composer's send button,
# log-on, the tab bar, a ranking list, and a sideways drag of its value
# columns. Checks the window's own pixels and the view dump.
# usage: window-startup.sh QUORVEL FIRMSIM
set -euo pipefail
quorvel=$1
firmsim=$2
name=window-startup
source "$(dirname "$0")/demo-server.sh"
start_demo_server

# Points of the 320 x 480 screen: the ranking tab's button and the value
# columns.
cat >"$work/window.txt" <<SCRIPT
tap 我接受
tap 注册
shot $work/shots/01-composer.png
tap 发送
alert 0
tap 登录
wait 我的自选
# the first start's locator help covers the tab bar until a tap closes it
wait 点击任意处关闭
tap 点击任意处关闭
shot $work/shots/02-watchlist.png
tapat 96 455
tap 沪深A股涨幅
# the value columns come with the list's reply (a slow server's too)
wait 涨幅%
shot $work/shots/03-list.png
drag 280 200 120 205 0.4
wait 0.6
shot $work/shots/04-sideways.png
dump $work/shots/04-sideways.txt
quit
SCRIPT
run=("$quorvel" --home "$work/home" --server "127.0.0.1:$port" --script "$work/window.txt")
unset WAYLAND_DISPLAY
if command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null; then
    xvfb-run -a -s "-screen 0 800x1100x24" "${run[@]}" 2>"$work/run.err" || fail "the run failed: $(cat "$work/run.err")"
else
    SDL_VIDEODRIVER=dummy "${run[@]}" 2>"$work/run.err" || fail "the run failed: $(cat "$work/run.err")"
fi
if grep -q "running headless" "$work/run.err"; then fail "no window opened: $(cat "$work/run.err")"; fi
for shot in 01-composer 02-watchlist 03-list 04-sideways; do
    file="$work/shots/$shot.png"
    [ -s "$file" ] || fail "no screenshot $shot"
    # The window's pixels: 640 x 960 (the screen at scale 2).
    size=$(od -An -tx1 -j16 -N8 "$file" | tr -d ' \n')
    [ "$size" = "00000280000003c0" ] || fail "$shot is not a 640 x 960 window picture ($size)"
done
# Screens differ from each other: the window really changed.
if cmp -s "$work/shots/03-list.png" "$work/shots/04-sideways.png"; then fail "the drag changed nothing"; fi
grep -q 'ScrollView .* offset=([1-9][0-9]*, 0)' "$work/shots/04-sideways.txt" ||
    fail "the value columns did not scroll sideways: $(grep ScrollView "$work/shots/04-sideways.txt")"
echo "window-startup: ok"
