#!/usr/bin/env bash
# A whole trade path driven by a script, headless and then in the SDL window
# (under Xvfb when it is installed): from a fresh home through start-up to
# the trade login with the demo counter's captcha fixed (firmsim --captcha),
# a limit buy of 100 shares below the market (it rests), the order in the
# day's orders, its cancel, the positions and the logout. Each mode has a
# server of its own, so each starts from the same counter.
# usage: script-trade-path.sh QUORVEL FIRMSIM
set -euo pipefail
quorvel=$1
firmsim=$2
name=script-trade-path
source "$(dirname "$0")/demo-server.sh"

# The menu strip is dragged along its lower edge, below its buttons (a
# button takes a finger that lands on it), once the waiting sign that holds
# the screen has gone.
write_script() {
    local out=$1
    cat <<SCRIPT
tap 我接受
tap 注册
tap 发送
alert 0
tap 登录
# the first start shows the locator's help over the tab bar
wait 点击任意处关闭
tap 点击任意处关闭
tapat 224 455
tap 请输入账号
type 10018888
tap 请输入交易密码
type 111111
tap 请输入验证码
type 1234
# the keyboard closes with its return key, as a finger would close it
return
tap 登  录
# the counter's notices
tap 确认
tap 输入代码
type 600100
expect 华辰科技
# the price field holds the last price: a limit below the market instead
tapat 138 295
clear
type 4.40
return
tap 输入数量
type 100
return
tap 买入下单
tap 买入
wait 委托已提交,委托序号为1001
dump $out/01-bought.txt
alert 0
gone 请稍候...
drag 300 108 60 108 0.5
tap 委托\n查询
expect 4.40
dump $out/02-orders.txt
drag 10 108 310 108 0.5
tap 委托\n撤单
expect 4.40
tap 全选中
tap 撤单
tap 确认
expect 撤单申请已提交
shot $out/03-cancelled.png
alert 0
# the list is asked for again under its waiting sign
gone 请稍候...
drag 300 108 60 108 0.5
tap 持仓\n查询
expect 华辰科技
dump $out/04-positions.txt
drag 310 108 10 108 0.8
drag 310 108 10 108 0.8
drag 310 108 10 108 0.8
drag 310 108 10 108 0.8
tap 退出\n交易
tap 确认
expect 在线交易登录
shot $out/05-logged-out.png
quit
SCRIPT
}

# run_mode MODE COMMAND...: a fresh server and home; the run's files in
# $work/MODE.
run_mode() {
    local mode=$1
    shift
    local out="$work/$mode"
    mkdir -p "$out"
    start_demo_server --captcha 1234 --log "$out/requests.log"
    write_script "$out" >"$out/script.txt"
    "$@" "$quorvel" --home "$out/home" --server "127.0.0.1:$port" --script "$out/script.txt" \
        $( [ "$mode" = headless ] && echo --headless ) 2>"$out/run.err" ||
        fail "$mode: the run failed: $(cat "$out/run.err")"
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
    grep -q '"mfunc":"500","sfunc":"500"' "$out/requests.log" || fail "$mode: no trade login was sent"
    # The order and its cancel reach the counter once each.
    [ "$(grep -c '"mfunc":"500","sfunc":"6"' "$out/requests.log")" = 1 ] || fail "$mode: the order was not sent once"
    [ "$(grep -c '"mfunc":"500","sfunc":"7"' "$out/requests.log")" = 1 ] || fail "$mode: the cancel was not sent once"
    grep -q '委托已提交' "$out/01-bought.txt" || fail "$mode: the buy was not confirmed"
    grep -q '华辰科技' "$out/02-orders.txt" || fail "$mode: the order is not in the day's orders"
    grep -q '"4.40"' "$out/02-orders.txt" || fail "$mode: the day's orders show no order at 4.40"
    grep -q '"1000"' "$out/04-positions.txt" || fail "$mode: the positions do not show the 1000 shares held"
    for shot in 03-cancelled 05-logged-out; do
        [ -s "$out/$shot.png" ] || fail "$mode: no screenshot $shot"
    done
}

run_mode headless
unset WAYLAND_DISPLAY
if command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null; then
    run_mode window xvfb-run -a -s "-screen 0 800x1100x24"
else
    run_mode window env SDL_VIDEODRIVER=dummy
fi
if grep -q "running headless" "$work/window/run.err"; then fail "no window opened: $(cat "$work/window/run.err")"; fi
echo "script-trade-path: ok"
