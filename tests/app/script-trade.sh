#!/usr/bin/env bash
# Runs the real client in script mode against the demo server: the trade tab
# shows the trade login with the counter's captcha; the account-kind and
# branch sheets open from their rows; the margin mode retitles the form; an
# empty form is refused before anything is sent; the back button leaves the
# tab. Checks the view dumps and the screenshots.
# usage: script-trade.sh QUORVEL FIRMSIM
set -euo pipefail
quorvel=$1
firmsim=$2
name=script-trade
source "$(dirname "$0")/demo-server.sh"
start_demo_server --log "$work/requests.log"

cat >"$work/trade.txt" <<SCRIPT
tap 我接受
tap 注册
tap 发送
alert 0
tap 登录
wait 我的自选
# the first start's locator help covers the tab bar until a tap closes it
wait 点击任意处关闭
tap 点击任意处关闭
wait 0.5
tapat 224 455
wait 在线交易登录
# the counter's branch list fills the branch row
wait 浦东南路营业部
gone 请稍候...
shot $work/01-login.png
dump $work/01-login.txt
# the account-kind row, then the branch row
tapat 200 152
wait 选择账户类型
shot $work/02-kinds.png
tap 完成
tapat 200 192
wait 选择营业部
shot $work/03-branches.png
tap 完成
# the margin mode
tapat 240 82
wait 融资融券交易登录
dump $work/04-margin.txt
# nothing typed: refused on the device
tap 登  录
wait 请输入账户代码
shot $work/05-refused.png
alert 0
tap 返回
wait 我的自选
dump $work/06-back.txt
quit
SCRIPT
"$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --script "$work/trade.txt" \
    2>"$work/trade.err" || fail "the run failed: $(cat "$work/trade.err")"
for shot in 01-login 02-kinds 03-branches 05-refused; do
    [ -s "$work/$shot.png" ] || fail "no screenshot $shot"
done
grep -q '浦东南路营业部' "$work/01-login.txt" || fail "no branch chosen from the counter's list"
grep -q '"mfunc":"181"' "$work/requests.log" || fail "no captcha was asked for"
grep -q '"mfunc":"501","sfunc":"44"' "$work/requests.log" || fail "the branch list was not fetched"
grep -q '融资融券交易登录' "$work/04-margin.txt" || fail "the margin mode did not retitle the form"
if grep -q '"mfunc":"500","sfunc":"500"' "$work/requests.log"; then fail "an empty form was sent"; fi
grep -q 'TabBar' "$work/06-back.txt" || fail "the back button did not leave the trade tab"
echo "script-trade: ok"
