#!/usr/bin/env bash
# One text in every form it may be stored in, several patterns at once, and the refusals, from
# the real program as a shell runs it: under Wine the arguments reach it as Unicode.
#   encodings.sh EMULATOR PROGRAM
set -u
source "$(dirname "$0")/program_test.sh"

mkdir "$scratch/t"
printf 'x \xD6\xD0\xCE\xC4 x' >"$scratch/t/gbk.txt"
printf 'x 中文 x' >"$scratch/t/utf8.txt"
printf 'x\x2D\x4E\x87\x65x' >"$scratch/t/utf16le.txt"
printf 'x\x4E\x2D\x65\x87x' >"$scratch/t/utf16be.txt"
printf 'nothing' >"$scratch/t/none.txt"
printf 'alpha and beta' >"$scratch/t/both.txt"
tree="$(folder_arg "$scratch/t")"

# check NAME STATUS ROWS -- ARGUMENTS...: the status and the sorted rows.
check() {
  local name="$1" status="$2" rows="$3"
  shift 4
  local actual=0
  run "$@" >"$scratch/out" 2>"$scratch/err" || actual=$?
  expect_equal "$name: status" "$status" "$actual"
  expect_equal "$name: rows" "$rows" "$(lines_of "$scratch/out" | sort)"
}

check "every form" 0 "$(printf 'gbk.txt\tgbk\nutf16be.txt\tutf-16be\nutf16le.txt\tutf-16le\nutf8.txt\tutf-8')" -- \
  --encoding gbk,utf-8,utf-16le,utf-16be --show-encoding 中文 "$tree"
check "all forms" 0 "$(printf 'gbk.txt\nutf16be.txt\nutf16le.txt\nutf8.txt')" -- --encoding all 中文 "$tree"
check "two patterns" 0 "$(printf 'both.txt\t1\nutf8.txt\t2')" -- --show-encoding -e alpha -e 中文 --encoding utf-8 "$tree"
check "a form named that cannot hold the text" 2 "" -- --encoding gbk 한글 "$tree"
check "hex with a form" 2 "" -- --hex --encoding utf-8 4C75 "$tree"
check "a form nobody knows" 2 "" -- --encoding klingon x "$tree"
check "-e without a folder" 2 "" -- -e alpha
# With all, the forms that cannot hold it are left out, each with a line that says so.
check "all forms, some left out" 1 "" -- --encoding all 한글 "$tree"
expect_equal "the lines of forms left out" 2 "$(grep -c 'form: searched in the others' "$scratch/err")"
finish
