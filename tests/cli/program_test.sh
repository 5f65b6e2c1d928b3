# Sourced by the scripts that run the real vantrel-find: its arguments are EMULATOR (empty for
# a native build) and PROGRAM. Gives a scratch folder, the way to run the program on it, and
# checks that report every failure before the script's status says whether any happened.

emulator="$1"
program="$2"
scratch="$(mktemp -d)"
failures=0
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

# The program, through the emulator when cross-compiled.
run() {
  if [[ -n "$emulator" ]]; then "$emulator" "$program" "$@"; else "$program" "$@"; fi
}

# A file the program wrote, its Windows line ends made plain.
lines_of() {
  tr -d '\r' <"$1"
}

# A folder of the scratch tree as the program takes it: under Wine through the Z: drive.
folder_arg() {
  if [[ -n "$emulator" ]]; then printf 'Z:%s' "$1"; else printf '%s' "$1"; fi
}

fail() {
  printf 'FAIL: %s\n' "$*"
  failures=$((failures + 1))
}

# expect_equal NAME EXPECTED ACTUAL
expect_equal() {
  [[ "$2" == "$3" ]] || fail "$1: expected [$2], got [$3]"
}

# expect_prefix NAME PREFIX ACTUAL: ACTUAL begins with PREFIX, and goes on.
expect_prefix() {
  [[ "$3" == "$2"?* ]] || fail "$1: expected [$2...], got [$3]"
}

finish() {
  if ((failures > 0)); then
    printf '%d check(s) failed\n' "$failures"
    exit 1
  fi
  exit 0
}
