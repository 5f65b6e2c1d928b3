"""bench/run.sh: builds, makes the corpora, times every contender on every search set, checks
what each listed, and writes bench/results/YYYY-MM-DD-LABEL.md."""

import datetime
import json
import os
import shlex
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass, field

from . import builds, contenders, report, settings, system
from . import needles as nd
from .timing import BenchFailure, Contender, check_listing, measure
from .wine import WineSession, windows_path


def log(message):
    print(f"==> {message}", file=sys.stderr, flush=True)


@dataclass
class Group:
    """One folder searched for one needle by several contenders, timed together."""
    corpus: str
    needle: nd.Needle
    root: str
    set: dict
    expected: list
    contenders: list = field(default_factory=list)
    outcomes: dict = field(default_factory=dict)
    wine_skipped: bool = False
    busy: int = 0  # other programs' share of the CPUs just before the set
    busy_during: int = 0  # and while it was measured
    seconds: float = 0.0


def read_expected(corpus_dir, corpus, kind):
    with open(os.path.join(corpus_dir, f"{corpus}.{kind}.expected"), "rb") as f:
        return sorted(line for line in f.read().split(b"\n") if line)


def pattern_file(out_dir, needle):
    path = os.path.join(out_dir, "patterns", needle.kind + ".bin")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(needle.data)
    return path


def make_groups(s, programs, session, out_dir):
    wanted = [c for c in settings.ALL_CORPORA if c in s.corpora or c in s.window_corpora]
    groups = []
    for corpus in wanted:
        with open(os.path.join(s.corpus_dir, corpus + ".stamp")) as f:
            sets = json.load(f)["sets"]
        for item in sets:
            kind = item["needle"]
            root = os.path.join(s.corpus_dir, item["root"])
            needle = nd.adversarial(kind) if corpus == "adversarial" else nd.KINDS[kind]
            if corpus != "adversarial" and kind not in s.needles:
                continue
            group = Group(corpus, needle, root, item, read_expected(s.corpus_dir, corpus, kind))
            patterns = pattern_file(out_dir, needle)
            if corpus in s.corpora:
                group.contenders += contenders.native(programs, needle, root, patterns, peers=corpus != "adversarial")
                if corpus == "adversarial":
                    group.contenders.append(contenders.memmem(programs, root, patterns))
                if session:
                    wine = contenders.wine_find(session, programs, needle, root)
                    if wine:
                        group.contenders.append(wine)
                    else:
                        group.wine_skipped = True
                    if corpus == "folders":
                        group.contenders.append(contenders.walk(session, programs, root, item["files"], item["folders"]))
            if session and programs.vantrel_exe and corpus in s.window_corpora and kind == "ascii":
                group.contenders.append(contenders.window(session, programs, needle, root, item["matches"]))
                group.contenders += contenders.probes(session, programs, needle, root, item["files"])
            if group.contenders:
                groups.append(group)
    return groups


def checker(group):
    roots = [group.root.encode(), windows_path(group.root).encode()]
    where = f"{group.corpus} / {group.needle.kind}"

    def check(contender, out_path):
        if contender.key != "walk":  # the walk lists nothing; its counts are checked instead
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
    parts = {}  # where the time went, for the report

    t = time.monotonic()
    build_log = os.path.join(out_dir, "build.log")
    open(build_log, "w").close()
    programs = builds.build_all(s.root, s.rev, use_wine, log, build_log)
    parts["builds"] = time.monotonic() - t

    t = time.monotonic()
    log(f"corpora in {s.corpus_dir}")
    wanted = [c for c in settings.ALL_CORPORA if c in s.corpora or c in s.window_corpora]
    made = subprocess.run([sys.executable, os.path.join(s.root, "bench", "make_corpus.py"), "--only",
                           ",".join(wanted), *s.corpus_args, s.corpus_dir], check=False, stdout=sys.stderr)
    if made.returncode != 0:
        raise SystemExit("run.sh: make_corpus.py failed (VANTREL_BENCH_CORPUS_ARGS?)")
    empty = os.path.join(s.corpus_dir, "empty")
    os.makedirs(empty, exist_ok=True)
    parts["corpora (made once, then kept)"] = time.monotonic() - t

    startup_us = 0
    session = WineSession(s.root, log) if use_wine else None
    awake = system.CpusAwake(s.awake)
    with awake, session if session else _nothing():
        groups = make_groups(s, programs, session, out_dir)
        if session:
            t = time.monotonic()
            log("Wine start-up: vantrel-find.exe on an empty folder")
            startup = Contender("wine", session.argv(programs.vantrel_find_exe, "--subfolders", "x",
                                                     windows_path(empty)))
            outcome = measure([startup], s.runs, s.budget_s, out_dir, lambda c, p: None, log)[0]["wine"]
            startup_us = outcome.median_us
            if any(c.key == "window" for g in groups for c in g.contenders):
                session.open_window(programs.vantrel_exe, programs.window_timer, os.path.join(out_dir, "vantrel.log"))
            parts["Wine start-up"] = time.monotonic() - t
        wait_for_quiet = system.QuietWait(s.idle_wait_s, log)
        others = system.OthersMeter(session.env["WINEPREFIX"] if session else None)
        for group in groups:
            t = time.monotonic()
            log(f"{group.corpus} / {group.needle.kind}: warming the page cache")
            system.warm(group.root)
            group.busy = wait_for_quiet()
            log(f"{group.corpus} / {group.needle.kind}: {', '.join(c.key for c in group.contenders)}")
            others.start()
            group.outcomes, spent_us = measure(group.contenders, s.runs, s.budget_s, out_dir, checker(group),
                                               lambda m, g=group: log(f"{g.corpus} / {g.needle.kind}: {m}"))
            group.busy_during = others.stop(spent_us)
            group.seconds = time.monotonic() - t
            parts[group.corpus] = parts.get(group.corpus, 0) + group.seconds

    total = time.monotonic() - started
    result = write_report(s, programs, groups, startup_us, parts, total, use_wine, awake.describe())
    print(open(result, encoding="utf-8").read())
    log(f"written to {os.path.relpath(result, s.root)} ({total:.0f} s)")


class _nothing:
    def __enter__(self):
        return None

    def __exit__(self, *exc):
        return False


def write_report(s, programs, groups, startup_us, parts, total, use_wine, idle_states):
    date = datetime.date.today().isoformat()
    path = os.path.join(s.results_dir, f"{date}-{s.label}.md")
    busy = ", ".join(f"{g.corpus}/{g.needle.kind} {g.busy}/{g.busy_during}%" for g in groups)
    lines = [f'# Benchmark "{s.label}", {date}', "",
             f"- Machine: {system.machine()}; idle CPUs: {idle_states}",
             "- Other programs: their share of the CPUs just before each set, while nothing of the benchmark",
             f"  ran / while it was measured (approximately: all that was busy less the benchmark's own): {busy}",
             f"- vantrel-find: {programs.source}, CMake Release, {system.first_line(['g++', '--version'])}"]
    if use_wine:
        lines.append(f"- Windows builds: the same source, CMake Release, "
                     f"{system.first_line(['x86_64-w64-mingw32-g++-posix', '--version'])}, run under "
                     f"{system.first_line(['wine', '--version'])} with LC_ALL=zh_CN.UTF-8 (code page 936), "
                     f"{'X display ' + os.environ['DISPLAY'] if os.environ.get('DISPLAY') else 'no display (null driver)'}")
    lines += [f"- Peers: {system.first_line(['rg', '--version'])}, {system.first_line(['grep', '--version'])}, "
              f"{' '.join(system.first_line(['ugrep', '--version']).split()[:2])}, glibc "
              f"{os.confstr('CS_GNU_LIBC_VERSION').split()[-1]} memmem",
              "- Method: warm page cache. Each contender's first run is checked against the generator's list of",
              "  files holding the needle (every later run too) and gives its peak memory; then up to",
              f"  {s.runs} timed runs in interleaved rounds (fewer when the first run took over "
              f"{s.budget_s // s.runs} s; the count is in brackets). Medians.",
              f"- Time: {total:.0f} s in all; " + ", ".join(f"{k} {v:.0f} s" for k, v in parts.items()) + ".",
              ""]
    lines += report.targets_table(groups, startup_us)
    lines += report.peer_tables(groups)
    lines += report.adversarial_table(groups)
    lines += report.wine_table(groups, startup_us)
    lines += report.window_table(groups)
    lines += report.folders_table(groups, startup_us)
    lines += ["## Commands", "", "DIR is the searched folder; the needle's bytes as described in "
              "bench/harness/contenders.py.", "", "```"]
    seen = set()
    for g in groups:
        for c in g.contenders:
            key = (c.key, g.needle.kind if g.corpus != "adversarial" else g.corpus)
            if key in seen:
                continue
            seen.add(key)
            lines.append(command_line(c, g))
    lines += ["```", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    with open(os.path.join(s.root, "build", "bench-out", "last-run.json"), "w") as f:
        json.dump([{"corpus": g.corpus, "needle": g.needle.kind,
                    "times_us": {k: o.times_us for k, o in g.outcomes.items()},
                    "rss_kb": {k: o.rss_kb for k, o in g.outcomes.items()}} for g in groups], f, indent=1)
    return path


def command_line(contender, group):
    from .timing import describe
    text = describe(contender.argv)
    for root in (shlex.quote(windows_path(group.root)), windows_path(group.root), group.root):
        text = text.replace(root, "DIR")
    text = text.replace(os.path.dirname(os.path.dirname(os.path.dirname(__file__))) + "/", "")
    env = " ".join(f"{k}={v}" for k, v in (contender.env or {}).items())
    return (env + " " if env else "") + text


def main(argv):
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    s = settings.from_environment(root, argv)
    try:
        run(s)
    except BenchFailure as failure:
        print(f"run.sh: {failure.message}", file=sys.stderr)
        sys.exit(1)
