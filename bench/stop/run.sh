#!/usr/bin/env bash
# How long Stop and closing the window take while a five-gibibyte file is being read.
#
#   bench/stop/run.sh [RUNS]   (default 5 runs per case) prints the tables and writes them to
#                              bench/results/YYYY-MM-DD-stop.md
#
# stop_delay (native, and the Windows build under Wine) runs whole searches through the engine
# and simulates a click on Stop 250 ms after each search began; close_delay (Wine) starts
# Vantrel.exe, presses Find and closes the window 250 ms later. The huge file is sparse, with
# the pattern at its very end: it is listed only if it was read to the end.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
RUNS="${1:-5}"
CORPUS="$ROOT/build/stop-corpus"
export WINEPREFIX="$ROOT/build/wineprefix-bench"
WINE_RUN="$ROOT/cmake/wine-run.sh"

say() { printf '==> %s\n' "$*" >&2; }

say "building the timing tools (Release, native and MinGW-w64)"
cmake -S . -B build/stop-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVANTREL_STOP_BENCH=ON >/dev/null
cmake --build build/stop-release --target stop_delay >/dev/null
cmake -S . -B build/stop-win-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVANTREL_STOP_BENCH=ON \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build build/stop-win-release --target stop_delay close_delay Vantrel >/dev/null

say "folders in $CORPUS"
huge_file() {  # a sparse 5 GiB file ending in the pattern
  truncate -s $((5 << 30)) "$1"
  printf 'needle' | dd of="$1" bs=1 seek=$(((5 << 30) - 6)) conv=notrunc status=none
}
rm -rf "$CORPUS"
mkdir -p "$CORPUS/first" "$CORPUS/batch"
huge_file "$CORPUS/first/huge.bin"
# The single-folder driver scans the first entry itself: in "batch" the huge file must not
# come first (stop_delay says when it does), and with 10 small files it is in the first batch.
huge_file "$CORPUS/batch/zz_huge.bin"
for i in $(seq -w 1 10); do echo needle > "$CORPUS/batch/s$i.txt"; done
win() { local p="${1//\//\\}"; echo "Z:$p"; }

say "native stop_delay"
native="$(build/stop-release/bench/stop/stop_delay "$CORPUS/first" "$CORPUS/batch" "$RUNS")"
"$WINE_RUN" --start
trap '"$WINE_RUN" --stop' EXIT
say "Wine stop_delay.exe"
wine_stop="$("$WINE_RUN" build/stop-win-release/bench/stop/stop_delay.exe "$(win "$CORPUS/first")" "$(win "$CORPUS/batch")" "$RUNS")"
say "Wine close_delay.exe with Vantrel.exe"
wine_close="$("$WINE_RUN" build/stop-win-release/bench/stop/close_delay.exe \
  "$(win "$ROOT/build/stop-win-release/app/Vantrel.exe")" "$(win "$CORPUS/first")" "$(win "$CORPUS/batch")" "$RUNS")"

RESULT="$ROOT/bench/results/$(date +%F)-stop.md"
{
  echo "# Stop and close delays, $(date +%F)"
  echo
  echo "- Source: $(git rev-parse --short=12 HEAD)$([[ -n "$(git status --porcelain -- engine ui app)" ]] && echo ' with uncommitted changes'); Release builds; $(nproc) CPUs; $(wine --version)"
  echo "- A 5 GiB sparse file with the pattern at its end; 20 threads; $RUNS runs per case. Stop is"
  echo "  clicked (close: the window closed) 250 ms after the search began; the delay runs from"
  echo "  then to the end of the search (close: of the process). 0 rows: the huge file was not read to its end."
  echo
  echo "Stop, native (\`build/stop-release/bench/stop/stop_delay FIRST BATCH $RUNS\`):"
  echo
  echo "$native"
  echo
  echo "Stop, Windows build under Wine (\`cmake/wine-run.sh stop_delay.exe FIRST BATCH $RUNS\`):"
  echo
  echo "$wine_stop"
  echo
  echo "Closing the window of Vantrel.exe under Wine (\`cmake/wine-run.sh close_delay.exe Vantrel.exe FIRST BATCH $RUNS\`):"
  echo
  echo "$wine_close"
} > "$RESULT"
cat "$RESULT"
say "written to ${RESULT#"$ROOT/"}"
