#!/usr/bin/env bash
# The patterns a user gets wrong, given to the real program as a shell gives them: each refused
# with exit status 2 before anything is searched, rather than searched for as other bytes.
#   bad_patterns.sh EMULATOR PROGRAM
set -u
source "$(dirname "$0")/program_test.sh"

summary="搜索完毕，总耗时"

mkdir "$scratch/h"
printf p >"$scratch/h/has_p"
printf 'a\0' >"$scratch/h/has_a_nul"
printf abc >"$scratch/h/abc"
tree="$(folder_arg "$scratch/h")"

# check NAME STATUS ROWS FIRST_LINE_ON_STANDARD_ERROR -- ARGUMENTS...
check() {
  local name="$1" status="$2" rows="$3" said="$4"
  shift 5
  local actual=0
  run "$@" >"$scratch/out" 2>"$scratch/err" || actual=$?
  expect_equal "$name: status" "$status" "$actual"
  expect_equal "$name: rows" "$rows" "$(lines_of "$scratch/out")"
  local first
  first="$(lines_of "$scratch/err" | head -n 1)"
  # A search says only its summary.
  [[ -n "$said" ]] || said="$(sed -n "s/^\($summary[0-9]*毫秒。找到文件总数[0-9]*\)\$/\1/p" <<<"$first")"
  expect_equal "$name: first line said" "$said" "$first"
}

check "a letter beyond F" 2 "" "vantrel-find: --hex PATTERN: 'G' is not a hex digit (0-9, a-f, A-F)" -- --hex 6G "$tree"
check "pairs with a blank" 0 "abc" "" -- --hex "61 62" "$tree"
check "an odd digit" 2 "" "vantrel-find: --hex PATTERN: an odd number of hex digits: this one has no partner" -- --hex 616 "$tree"
check "letters only" 2 "" "vantrel-find: --hex PATTERN: 'z' is not a hex digit (0-9, a-f, A-F)" -- --hex zz "$tree"
check "an empty text" 2 "" "vantrel-find: PATTERN is empty: there is nothing to search for" -- "" "$tree"
check "an empty hex pattern" 2 "" "vantrel-find: --hex PATTERN holds no hex digits: there is nothing to search for" -- --hex "" "$tree"
check "a blank inside a pair" 2 "" "vantrel-find: --hex PATTERN: a blank splits a pair of hex digits" -- --hex "6 1" "$tree"
check "Chinese" 2 "" "vantrel-find: --hex PATTERN: '中' is not a hex digit (0-9, a-f, A-F)" -- --hex "中文" "$tree"
finish
