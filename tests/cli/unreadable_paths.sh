#!/usr/bin/env bash
# Files and folders an unprivileged user may not read, from the real program run as such a user
# (as "nobody" through setpriv; the tests run as root): each named on standard error with
# the system's reason, "vantrel-find: PATH: Permission denied", and status 2 also when files were
# found; -s keeps the lines back but not the status. Natively only.
#   unreadable_paths.sh EMULATOR PROGRAM
set -u
source "$(dirname "$0")/program_test.sh"

# Only root can run the program as a user who neither is root nor owns the test's files (an owner
# keeps the rights a mode gives it, so a folder of mode 711 stays listable).
if [[ $EUID -ne 0 ]]; then
  echo "SKIP: not root, so the program cannot run as a user other than the files' owner"
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "SKIP: setpriv (util-linux) is missing"
  exit 77
fi
runner=(setpriv --reuid=65534 --regid=65534 --clear-groups "$program")

tree="$scratch/tree"
mkdir -p "$tree/no-rights" "$tree/enter-only"
printf needle >"$tree/readable.txt"
printf needle >"$tree/secret.txt"
printf needle >"$tree/no-rights/inside.txt"
printf needle >"$tree/enter-only/inside.txt"
chmod 755 "$scratch"
chmod 000 "$tree/secret.txt" "$tree/no-rights"
chmod 711 "$tree/enter-only"

# check NAME STATUS ROWS DENIED... -- ARGUMENTS: the rows, and one "Permission denied" line for
# each path DENIED names (a pattern; a folder with or without its separator).
check() {
  local name="$1" status="$2" rows="$3"
  shift 3
  local denied=()
  while [[ "$1" != "--" ]]; do
    denied+=("$1")
    shift
  done
  shift
  local actual=0
  "${runner[@]}" "$@" >"$scratch/out" 2>"$scratch/err" || actual=$?
  expect_equal "$name: status" "$status" "$actual"
  expect_equal "$name: rows" "$rows" "$(sort "$scratch/out")"
  expect_equal "$name: lines of failures" "${#denied[@]}" "$(grep -c '^vantrel-find: .*: Permission denied$' "$scratch/err")"
  local path
  for path in "${denied[@]}"; do
    grep -q "^vantrel-find: $path/\?: Permission denied\$" "$scratch/err" || fail "$name: nothing said of $path"
  done
}

check "the folder alone" 2 "readable.txt" "$tree/secret.txt" -- needle "$tree"
check "the tree" 2 "readable.txt" "$tree/secret.txt" "$tree/no-rights" "$tree/enter-only" -- --subfolders needle "$tree"
check "the tree, silenced" 2 "readable.txt" -- -s --subfolders needle "$tree"
check "a FOLDER without rights" 2 "" "$tree/no-rights" -- needle "$tree/no-rights"
check "a FOLDER one may only enter" 2 "" "$tree/enter-only" -- --subfolders needle "$tree/enter-only"
check "a FOLDER without rights, silenced" 2 "" -- -s needle "$tree/no-rights"
finish
