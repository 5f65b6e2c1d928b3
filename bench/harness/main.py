"""bench/run.sh: builds, makes the corpora, times every contender on every search set, checks
what each listed, and writes bench/results/YYYY-MM-DD-LABEL.md."""

import dataclasses
import os
import shutil
import subprocess
import sys
import time

from . import builds, cold, results_file, sets, settings, system
from .timing import BenchFailure, Contender, check_listing, measure
from .wine import WineSession, windows_path


def log(message):
    print(f"==> {message}", file=sys.stderr, flush=True)


def checker(group):
    roots = [group.root.encode(), windows_path(group.root).encode()]
    where = f"{group.corpus} / {group.needle.kind}"

    def check(contender, out_path):
        if contender.key != "walk":  # the walk lists nothing; its counts are checked instead
            if contender.key in group.expected_for:
                check_listing(contender, out_path, roots, group.expected_for[contender.key],
                              f"{group.corpus} / {group.multi.kind}")
            else:
                check_listing(contender, out_path, roots, group.expected, where)
    return check


def wine_available(mode):
    if mode == "0":
        return False
    if shutil.which("x86_64-w64-mingw32-g++-posix") and shutil.which("wine"):
        return True
    if mode == "1":
        raise SystemExit("run.sh: MinGW-w64 or Wine is missing: run ./dev.sh bench as root once")
    log("no MinGW-w64 or Wine: the Windows build is not timed")
    return False


def run(s):
    started = time.monotonic()
    out_dir = os.path.join(s.root, "build", "bench-out")
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(s.results_dir, exist_ok=True)
    for tool in ("rg", "grep", "ugrep", "cmake", "ninja"):
        if not shutil.which(tool):
            raise SystemExit(f"run.sh: '{tool}' is missing: run ./dev.sh bench as root once to install it")
    use_wine = wine_available(s.wine_mode)
    cold_corpora, cold_note = cold.plan(s)
    s = dataclasses.replace(s, cold_corpora=cold_corpora)
    parts = {}  # where the time went, for the report

    t = time.monotonic()
    build_log = os.path.join(out_dir, "build.log")
    open(build_log, "w").close()
    programs = builds.build_all(s.root, s.rev, use_wine, log, build_log)
    parts["builds"] = time.monotonic() - t

    t = time.monotonic()
    log(f"corpora in {s.corpus_dir}")
    made = subprocess.run([sys.executable, os.path.join(s.root, "bench", "make_corpus.py"), "--only",
                           ",".join(s.made_corpora()), *s.corpus_args, s.corpus_dir], check=False,
                          stdout=sys.stderr)
    if made.returncode != 0:
        raise SystemExit("run.sh: make_corpus.py failed (VANTREL_BENCH_CORPUS_ARGS?)")
    empty = os.path.join(s.corpus_dir, "empty")
    os.makedirs(empty, exist_ok=True)
    parts["corpora (made once, then kept)"] = time.monotonic() - t

    startup_us = 0
    session = WineSession(s.root, log) if use_wine else None
    awake = system.CpusAwake(s.awake)
    with awake, session if session else _nothing():
        t = time.monotonic()
        groups = sets.make_groups(s, programs, session, out_dir, empty, log)
        if any(g.multi for g in groups):
            parts["listings of the multi-needle sets (found once, then kept)"] = time.monotonic() - t
        if session:
            t = time.monotonic()
            log("Wine start-up: vantrel-find.exe on an empty folder")
            startup = Contender("wine", session.argv(programs.vantrel_find_exe, "--subfolders", "x",
                                                     windows_path(empty)), under_wine=True)
            outcome = measure([startup], s.runs, s.budget_s, out_dir, lambda c, p: None, log)[0]["wine"]
            startup_us = outcome.median_us
            if any(c.key == "window" for g in groups for c in g.contenders):
                session.open_window(programs.vantrel_exe, programs.window_timer, os.path.join(out_dir, "vantrel.log"))
            parts["Wine start-up"] = time.monotonic() - t
        wait_for_quiet = system.QuietWait(s.idle_wait_s, log)
        others = system.OthersMeter(session.env["WINEPREFIX"] if session else None)
        for group in groups:
            t = time.monotonic()
            where = f"{group.name} / {group.needle.kind}"
            is_cold = group.kind == sets.COLD
            if not is_cold:
                log(f"{where}: warming the page cache")
                system.warm(group.root)
            group.busy = wait_for_quiet()
            log(f"{where}: {', '.join(c.key for c in group.contenders)}")
            others.start()
            group.outcomes, spent_us = measure(group.contenders, s.cold_runs if is_cold else s.runs, s.budget_s,
                                               out_dir, checker(group), lambda m, w=where: log(f"{w}: {m}"),
                                               prepare=cold.prepare if is_cold else None)
            group.busy_during = others.stop(spent_us)
            group.seconds = time.monotonic() - t
            parts[group.name] = parts.get(group.name, 0) + group.seconds

    total = time.monotonic() - started
    result = results_file.write(s, programs, groups, startup_us, parts, total, use_wine, awake.describe(), cold_note)
    print(open(result, encoding="utf-8").read())
    log(f"written to {os.path.relpath(result, s.root)} ({total:.0f} s)")


class _nothing:
    def __enter__(self):
        return None

    def __exit__(self, *exc):
        return False


def main(argv):
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    s = settings.from_environment(root, argv)
    try:
        run(s)
    except BenchFailure as failure:
        print(f"run.sh: {failure.message}", file=sys.stderr)
        sys.exit(1)
