#!/usr/bin/env bash
# --pubkey FILE: a file that cannot be a key (a sparse 1 GiB file, random
# bytes, a key cut short, a well-formed file that holds no numbers) stops the
# client with "无法识别的用户密钥" before anything is kept under the home; the
# bundled key is kept byte for byte.
# usage: pubkey-option.sh QUORVEL
set -euo pipefail
quorvel=$1
name=pubkey-option
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$name: $*" >&2; exit 1; }
key="${QV_RESOURCE_DIR:?}/pubkey.bin"
size=$(stat -c %s "$key")
echo quit >"$work/quit.txt"
launch() { # HOME KEY
    "$quorvel" --headless --home "$1" --server 127.0.0.1:9 --pubkey "$2" --script "$work/quit.txt"
}

truncate -s 1G "$work/sparse.bin"
head -c "$size" /dev/urandom >"$work/random.bin"
head -c $((size - 4)) "$key" >"$work/short.bin"
# Magic, block size 32, payload length 0, the MD5 of no bytes.
printf 'ZELKEY\x20\x00\x00\x00\x00\x00\x00\x00' >"$work/numberless.bin"
printf "$(echo d41d8cd98f00b204e9800998ecf8427e | sed 's/../\\x&/g')" >>"$work/numberless.bin"

for bad in sparse random short numberless; do
    home="$work/home-$bad"
    status=0
    launch "$home" "$work/$bad.bin" 2>"$work/$bad.err" || status=$?
    [ "$status" -eq 66 ] || fail "$bad: the exit status was $status: $(tail -3 "$work/$bad.err")"
    grep -q "无法识别的用户密钥" "$work/$bad.err" || fail "$bad: no refusal: $(tail -3 "$work/$bad.err")"
    [ ! -e "$home/Library/KeyResources" ] || fail "$bad: the home keeps $(ls -l "$home/Library/KeyResources")"
done

launch "$work/home" "$key" 2>"$work/good.err" || fail "the bundled key was refused: $(tail -3 "$work/good.err")"
cmp -s "$key" "$work/home/Library/KeyResources/pubkey.bin" || fail "the kept key differs from the one given"
echo "$name: 5 passed, 0 failed"
