#!/usr/bin/env bash
# Runs the real client in script mode against the demo server: from the
# pop-up menu to the branch locator, with the device placed in Shanghai by
# the script ("location LAT LON"); the offices come over HTTP from firmsim's
# place search. Then location services off: the locate button brings the
# alert. Checks the view dumps and the screenshots.
# usage: script-locator.sh QUORVEL FIRMSIM
set -euo pipefail
quorvel=$1
firmsim=$2
name=script-locator
source "$(dirname "$0")/demo-server.sh"
start_demo_server

cat >"$work/locator.txt" <<SCRIPT
tap 我接受
wait 0.5
tap 注册
sms sent
alert 0
tap 登录
wait 我的自选
# the first start's locator help covers the tab bar until a tap closes it
wait 点击任意处关闭
tap 点击任意处关闭
wait 0.5
location 31.2304 121.4737
tapat 288 455
wait 1
tap 身边澄屿
# the offices come over HTTP: the list shows them once they are in, and the
# map has their pins by then
tap 列表
wait 澄屿证券上海南京西路营业部
shot $work/01-list.png
dump $work/01-list.txt
tap 地图
shot $work/02-map.png
location off
tapat 30 440
alert 0
dump $work/03-off.txt
quit
SCRIPT
"$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --map-host "http://127.0.0.1:$port" \
    --script "$work/locator.txt" 2>"$work/locator.err" || fail "the run failed: $(cat "$work/locator.err")"
for shot in 01-list 02-map; do
    [ -s "$work/$shot.png" ] || fail "no screenshot $shot"
done
grep -q '澄屿证券上海南京西路营业部' "$work/01-list.txt" || fail "the list shows no nearby office"
grep -q '1.71千米' "$work/01-list.txt" || fail "the list shows no distance"
# Location off: the alert's button flipped to the list, which is empty.
grep -q '"地图"' "$work/03-off.txt" || fail "the alert did not lead to the list"
if grep -q '澄屿证券上海南京西路营业部' "$work/03-off.txt"; then fail "the list kept its offices"; fi

printf 'location 91 0\n' >"$work/bad.txt"
if "$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --script "$work/bad.txt" \
    2>"$work/bad.err"; then
    fail "a position out of range was taken"
fi
grep -q 'location takes LAT LON or off' "$work/bad.err" || fail "no reason given: $(cat "$work/bad.err")"
echo "script-locator: ok"
