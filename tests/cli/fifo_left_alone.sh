#!/usr/bin/env bash
# A FIFO in a searched tree, its writer waiting, as `echo hello > fifo &` waits: the search must
# not open it, so that afterwards the writer still waits and a reader that comes gets "hello".
# Natively only: under Wine a FIFO lists as a plain file.
#   fifo_left_alone.sh EMULATOR PROGRAM
set -u
source "$(dirname "$0")/program_test.sh"

mkdir -p "$scratch/tree/sub"
printf needle >"$scratch/tree/sub/found.txt"
mkfifo "$scratch/tree/fifo" "$scratch/tree/sub/fifo"
ln -s ../fifo "$scratch/tree/sub/link-to-fifo"
writers=()
trap 'kill "${writers[@]}" 2>/dev/null; chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
for fifo in "$scratch/tree/fifo" "$scratch/tree/sub/fifo"; do
  (printf hello >"$fifo") 2>/dev/null &
  writers+=($!)
done

for options in "" "--subfolders"; do
  status=0
  # shellcheck disable=SC2086
  run $options needle "$scratch/tree/sub" >"$scratch/out" 2>"$scratch/err" || status=$?
  expect_equal "[$options]: status" 0 "$status"
  expect_equal "[$options]: rows" "found.txt" "$(lines_of "$scratch/out")"
done
status=0
run --subfolders needle "$scratch/tree" >"$scratch/out" 2>"$scratch/err" || status=$?
expect_equal "the tree: status" 0 "$status"

# A writer released by the search has written into a reader that is gone; a reader now would
# wait for a writer that never comes.
for fifo in "$scratch/tree/fifo" "$scratch/tree/sub/fifo"; do
  expect_equal "$fifo: what the waiting writer gives" hello "$(timeout 10 cat "$fifo")"
done
finish
