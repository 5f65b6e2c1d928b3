#!/usr/bin/env bash
# The benchmark: vantrel-find against GNU grep, ripgrep, ugrep and glibc's memmem on seeded
# corpora, at every thread count the window offers against rg with as many, the Windows build
# and the real window under Wine against a Win32 floor; with a warm page cache, and as root
# also with an empty one. Every run of every contender must list exactly the files that hold
# the needle; otherwise it stops with a diff and exit status 1.
#
#   bench/run.sh [LABEL]   writes bench/results/YYYY-MM-DD-LABEL.md and prints it
#
# The environment variables that choose what runs (corpora, needles, thread counts, the cold
# set, Wine, the window, quick sizes, ...) are listed in the README's Benchmark section. The
# work is done by bench/harness/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
command -v python3 >/dev/null || { echo "run.sh: python3 is missing: run ./dev.sh bench as root once" >&2; exit 1; }
PYTHONPATH="$ROOT/bench${PYTHONPATH:+:$PYTHONPATH}" exec python3 -m harness "$@"
