#!/usr/bin/env bash
# Output that cannot be written, from the real program: a full disk is an error (its words on
# standard error, status 2); a pipe whose reader has gone (`| head`) ends the search without a
# word. Natively SIGPIPE does that, as it does to grep (a shell shows 141); where it is ignored,
# and under Wine, which has none, the program ends by itself with the status of what it found.
#   output_errors.sh EMULATOR PROGRAM
set -u
source "$(dirname "$0")/program_test.sh"

# Rows enough to fill any pipe and buffer in between: 3,000 of 60 bytes and more.
mkdir "$scratch/tree"
for i in $(seq 1000 3999); do
  printf needle >"$scratch/tree/a-file-whose-name-makes-the-row-of-its-path-long-$i.txt"
done
tree="$(folder_arg "$scratch/tree")"

status=0
run needle "$tree" >/dev/full 2>"$scratch/err" || status=$?
expect_equal "a full disk: status" 2 "$status"
expect_prefix "a full disk: the last line said" "vantrel-find: cannot write to standard output: " \
  "$(lines_of "$scratch/err" | tail -n 1)"

# reader_gone NAME EXPECTED_STATUS [env OPTION]: the program's status and what it said, while
# head takes one byte and goes.
reader_gone() {
  local name="$1" expected="$2"
  shift 2
  { "$@" "${runner[@]}" needle "$tree" 2>"$scratch/err"; echo $? >"$scratch/status"; } | head -c 1 >/dev/null
  expect_equal "$name: status" "$expected" "$(cat "$scratch/status")"
  expect_equal "$name: said" "" "$(lines_of "$scratch/err")"
}

if [[ -n "$emulator" ]]; then
  runner=("$emulator" "$program")
  reader_gone "a closed pipe, no SIGPIPE" 0
else
  runner=("$program")
  reader_gone "a closed pipe, SIGPIPE as by default" 141 env --default-signal=PIPE
  reader_gone "a closed pipe, SIGPIPE ignored" 0 env --ignore-signal=PIPE
fi
finish
