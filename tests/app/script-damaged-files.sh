#!/usr/bin/env bash
# Damaged local files. A first run against the demo server stores every file
# the client keeps (settings, server list, menu cache, news read state, ...).
# Then each of those files in turn is emptied, cut in half, replaced by
# random bytes, given a flipped bit, or blown up to a sparse 1 GiB, and the
# client started again on a copy of that home: it must reach the tab bar with
# its menus, show the news columns, and lose no other file. Every start but
# the one with damaged settings logs on straight away, with the terminal id
# kept in the settings; damaged settings count as a fresh install: that
# start registers again.
# A file that is there but cannot be opened (mode 000) is no damaged one:
# the start goes on without it (settings out of reach count as a fresh
# install) and the file is left byte for byte as it was. As root, whom mode
# 000 does not stop, the client runs without the capabilities that pass
# file permissions.
# usage: script-damaged-files.sh QUORVEL FIRMSIM
set -euo pipefail
quorvel=$1
firmsim=$2
name=script-damaged-files
source "$(dirname "$0")/demo-server.sh"
start_demo_server
pubkey="${QV_RESOURCE_DIR:?}/pubkey.bin"
jobs="${QV_DAMAGE_JOBS:-4}"

register_and_log_on() {
    cat <<SCRIPT
tap 我接受
wait 0.5
tap 注册
tap 发送
alert 0
tap 登录
wait 我的自选
tapat 160 240
SCRIPT
}

# The news tab (third button), its columns, then the background saves the
# read state.
visit_news() {
    cat <<SCRIPT
wait 0.5
tapat 160 455
wait 澄屿资讯
wait 1
dump $1
background
foreground
wait 0.5
quit
SCRIPT
}

{
    register_and_log_on
    visit_news "$work/first.txt"
} >"$work/first.script"
"$quorvel" --headless --home "$work/home" --server "127.0.0.1:$port" --script "$work/first.script" \
    2>"$work/first.err" || fail "first launch failed: $(tail -5 "$work/first.err")"
grep -q 'TabBar' "$work/first.txt" || fail "the first launch shows no tab bar"

# Every file the client keeps, but the public key it copies from its
# resources.
mapfile -t files < <(cd "$work/home" && find . -type f ! -path './Library/KeyResources/*' | sed 's|^\./||' | sort)
for needed in Library/Preferences/quorvel.plist Documents/MenuData.plist Documents/urllist.plist \
    Library/Caches/ktnews.data; do
    [ -f "$work/home/$needed" ] || fail "the first run did not store $needed: ${files[*]}"
done

damage() { # FILE KIND
    local file=$1 size
    size=$(stat -c %s "$file")
    case $2 in
    empty) : >"$file" ;;
    half) truncate -s $((size / 2)) "$file" ;;
    random) head -c "$((size > 0 ? size : 64))" /dev/urandom >"$file" ;;
    flip)
        local at=$((size / 3))
        local byte
        byte=$(od -An -tu1 -j "$at" -N1 "$file" | tr -d ' ')
        printf "$(printf '\\%03o' $(((byte ^ 16) & 255)))" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
        ;;
    oversized) truncate -s 1G "$file" ;;
    unopenable) chmod 000 "$file" ;;
    esac
}

as_user=()
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || fail "setpriv is needed to meet mode 000 as root"
    as_user=(setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search)
fi

launch() { # DIR SCRIPT
    "${as_user[@]}" "$quorvel" --headless --home "$1/home" --server "127.0.0.1:$port" --pubkey "$pubkey" \
        --script "$2" 2>"$1/err"
}

run_case() { # FILE KIND
    local file=$1 kind=$2
    local dir="$work/case-${file//\//_}-$kind"
    mkdir -p "$dir"
    cp -a "$work/home" "$dir/home"
    cp -a "$work/home/$file" "$dir/before"
    damage "$dir/home/$file" "$kind"
    local inode
    inode=$(stat -c %i "$dir/home/$file")
    { echo "wait 我的自选"; visit_news "$dir/news.txt"; } >"$dir/logon.script"
    { register_and_log_on; visit_news "$dir/news.txt"; } >"$dir/register.script"
    if [ "$file" = Library/Preferences/quorvel.plist ]; then
        # Settings that still read log on; others start as a fresh install.
        cp -a "$dir/home" "$dir/damaged-home"
        if ! launch "$dir" "$dir/logon.script"; then
            rm -rf "$dir/home"
            mv "$dir/damaged-home" "$dir/home"
            inode=$(stat -c %i "$dir/home/$file")
            launch "$dir" "$dir/register.script" ||
                { echo "$file $kind: the launch failed: $(tail -3 "$dir/err")"; return 1; }
        fi
    elif ! launch "$dir" "$dir/logon.script"; then
        echo "$file $kind: the launch failed: $(tail -3 "$dir/err")"
        return 1
    fi
    grep -q 'TabBar' "$dir/news.txt" || { echo "$file $kind: no tab bar"; return 1; }
    if grep -q '没有相关资讯信息' "$dir/news.txt"; then echo "$file $kind: the news tab has no columns"; return 1; fi
    [ -s "$dir/home/Documents/MenuData.plist" ] || { echo "$file $kind: no menu cache after the start"; return 1; }
    if [ "$kind" = unopenable ]; then
        # Not replaced, not even by the same bytes.
        [ "$(stat -c %i "$dir/home/$file" 2>/dev/null)" = "$inode" ] || { echo "$file $kind: the file was replaced"; return 1; }
        chmod 600 "$dir/home/$file"
        cmp -s "$dir/before" "$dir/home/$file" || { echo "$file $kind: the file was written over"; return 1; }
    fi
    # The menu cache and the news read state are written again whole.
    local rewritten
    for rewritten in Documents/MenuData.plist Library/Caches/ktnews.data; do
        [ "$(stat -c %s "$dir/home/$rewritten")" -lt $((1 << 20)) ] ||
            { echo "$file $kind: $rewritten was not replaced"; return 1; }
    done
    local other
    for other in "${files[@]}"; do
        [ "$other" = "$file" ] && continue
        [ -e "$dir/home/$other" ] || { echo "$file $kind: $other was lost"; return 1; }
    done
    rm -rf "$dir"
}

status=0
pids=()
for file in "${files[@]}"; do
    for kind in empty half random flip oversized unopenable; do
        run_case "$file" "$kind" >"$work/result-${file//\//_}-$kind" 2>&1 &
        pids+=($!)
        if [ "${#pids[@]}" -ge "$jobs" ]; then
            wait "${pids[0]}" || status=1
            pids=("${pids[@]:1}")
        fi
    done
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$work"/result-* 2>/dev/null || true
[ "$status" = 0 ] || fail "some damaged files were not survived"
echo "script-damaged-files: ok (${#files[@]} files x 6 damages)"
