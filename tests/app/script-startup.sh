#!/usr/bin/env bash
# Runs the real client in script mode against the demo server from a fresh
# home: disclaimer, registration with the SMS composer, log-on, menus and
# the main tab bar; then a second launch that logs on with the stored
# terminal id. Checks the screenshots and that the view dump shows the tab
# bar.
# usage: script-startup.sh QUORVEL FIRMSIM
set -euo pipefail
quorvel=$1
firmsim=$2
name=script-startup
source "$(dirname "$0")/demo-server.sh"
start_demo_server

cat >"$work/first.txt" <<SCRIPT
# the disclaimer comes once the connection is up
tap 我接受
wait 0.5
shot $work/01-loading.png
# The invite code: the number pad comes up under the dialog, whose buttons
# stay within a finger's reach above it.
tap 如果您有客户经理提供的邀请码，请点击这里
tap 取消
gone 邀请码:
tap 如果您有客户经理提供的邀请码，请点击这里
type 12345
shot $work/01-invite.png
tap 确定
gone 邀请码:
expect 12345
# registration: the message composer's own send button
tap 注册
tap 发送
alert 0
shot $work/02-registration.png
tap 登录
wait 我的自选
# the first start's locator help covers the tab bar until a tap closes it
wait 点击任意处关闭
tap 点击任意处关闭
shot $work/03-tabbar.png
dump $work/03-tabbar.txt
background
foreground
wait 0.5
shot $work/04-foreground.png
quit
SCRIPT
stage "first launch"
"$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --script "$work/first.txt" \
    2>"$work/first.err" || fail "first launch failed: $(cat "$work/first.err")"
for shot in 01-loading 01-invite 02-registration 03-tabbar 04-foreground; do
    [ -s "$work/$shot.png" ] || fail "no screenshot $shot"
done
grep -q 'TabBar' "$work/03-tabbar.txt" || fail "the view dump shows no tab bar: $(cat "$work/03-tabbar.txt")"

# Second launch: no disclaimer, log-on with the stored terminal id.
cat >"$work/second.txt" <<SCRIPT
wait 我的自选
dump $work/05-logon.txt
shot $work/05-logon.png
quit
SCRIPT
pubkey="${QV_RESOURCE_DIR:?}/pubkey.bin"
stage "second launch"
"$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --pubkey "$pubkey" --script "$work/second.txt" \
    2>"$work/second.err" || fail "second launch failed: $(cat "$work/second.err")"
grep -q 'TabBar' "$work/05-logon.txt" || fail "no tab bar after log-on"
if grep -q '免责条款' "$work/05-logon.txt"; then fail "the disclaimer came again"; fi
[ -s "$work/05-logon.png" ] || fail "no screenshot after log-on"
# The home keeps to its user: folders 0700 (Caches when a run made it), the
# settings, menu cache and server list 0600; the key folder links nothing of
# the test server's.
for folder in "$work/home/Documents" "$work/home/Library" "$work/home/Library/Caches" \
    "$work/home/Library/Preferences" "$work/home/Library/KeyResources"; do
    if [ "$folder" = "$work/home/Library/Caches" ] && [ ! -e "$folder" ]; then continue; fi
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is $(stat -c %a "$folder"), not 700"
done
for file in "$work/home/Library/Preferences/quorvel.plist" "$work/home/Documents/MenuData.plist" \
    "$work/home/Documents/urllist.plist"; do
    [ "$(stat -c %a "$file")" = 600 ] || fail "$file is $(stat -c %a "$file" 2>&1), not 600"
done
if ls -R "$work/home/Library/KeyResources" | grep -qi -e firmsim -e '\.pem'; then
    fail "the key folder links the test server's files: $(ls -l "$work/home/Library/KeyResources")"
fi
[ -f "$work/home/Library/KeyResources/pubkey.bin" ] || fail "the key folder holds no public key"

# A server named on the command line wins over the list an earlier launch
# stored: the first server goes away and a new one takes another port.
kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
old_port=$port
start_demo_server
[ "$port" != "$old_port" ] || fail "the second server took the same port"
printf 'wait 我的自选\nquit\n' >"$work/moved.txt"
stage "server on a new port"
"$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --pubkey "$pubkey" --script "$work/moved.txt" \
    2>"$work/moved.err" || fail "the launch against a server on a new port failed: $(cat "$work/moved.err")"

# No server at all: the loading screen offers a retry and a way out; the
# retry fails again and offers them again; "退出" ends the process with 0.
cat >"$work/noserver.txt" <<SCRIPT
wait 重试
expect 连接服务器失败
tap 重试
wait 重试
shot $work/06-no-server.png
tap 退出
wait 8
SCRIPT
stage "no server"
"$quorvel" --headless --home "$work/home" --server 127.0.0.1:9 --script "$work/noserver.txt" \
    2>"$work/noserver.err" || fail "start-up without a server did not end by its exit: $(cat "$work/noserver.err")"
[ -s "$work/06-no-server.png" ] || fail "no screenshot of the failed start-up"
if grep -q "script ended" "$work/noserver.err"; then fail "the script outlived the exit: $(cat "$work/noserver.err")"; fi

# A step that cannot be done stops the app with a non-zero status.
printf 'tapat 10 10\nfrobnicate\n' >"$work/bad.txt"
stage "a bad step"
if "$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --script "$work/bad.txt" \
    2>"$work/bad.err"; then
    fail "a bad step did not fail"
fi
grep -q 'line 2' "$work/bad.err" || fail "the failure does not name the line: $(cat "$work/bad.err")"
# Going to the background before start-up has finished ends the process
# (status 0) at once.
printf 'wait 0.3\nbackground\nwait 3\nshot %s\n' "$work/never.png" >"$work/early.txt"
stage "early background"
"$quorvel" --headless --home "$work/early-home" --server "127.0.0.1:$port" --script "$work/early.txt" \
    2>"$work/early.err" || fail "the early background did not end the process with 0: $(cat "$work/early.err")"
[ ! -e "$work/never.png" ] || fail "the app went on after the early background"
# A disclaimer answer that cannot be read: the screen says so and offers
# "重试" and "退出"; "重试" asks again and shows the text.
kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
printf '{"faults": [{"mode": "garbled", "mfunc": "100", "sfunc": "99", "times": 1}]}\n' >"$work/garbled.json"
start_demo_server --script "$work/garbled.json"
cat >"$work/garbled.txt" <<SCRIPT
wait 重试
expect 获取免责条款失败，请稍后重试。
expect 退出
shot $work/07-unreadable-disclaimer.png
tap 重试
wait 我接受
quit
SCRIPT
stage "unreadable disclaimer"
"$quorvel" --headless --home "$work/garbled-home" --server "127.0.0.1:$port" --script "$work/garbled.txt" \
    2>"$work/garbled.err" || fail "the unreadable disclaimer was not offered again: $(cat "$work/garbled.err")"
[ -s "$work/07-unreadable-disclaimer.png" ] || fail "no screenshot of the unreadable disclaimer"
stage "done"
echo "script-startup: ok"
