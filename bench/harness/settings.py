"""The benchmark's knobs, all from environment variables (see the README's Benchmark section)."""

import os
import re
from dataclasses import dataclass, field

ALL_CORPORA = ["small", "large", "random", "mixed", "binary", "folders", "adversarial"]
ALL_NEEDLES = ["ascii", "gbk", "hex", "byte"]
# The thread counts the window offers; the thread-count set times vantrel-find at each against
# rg given as many, on the trees of many small files.
ALL_THREAD_COUNTS = [1, 2, 5, 10, 20]
THREAD_CORPORA = ["small", "mixed"]
# The cold set: the first search of a tree, every file read from the disk. Few, slow runs.
COLD_CORPORA = ["small", "mixed", "large"]
COLD_PEERS = ["rg", "grep", "ugrep"]  # rg, the yardstick, always runs cold
# The multi-needle set: one text in every form it may be stored in, on the files where every
# byte is read (and three needles on each adversarial case).
MULTI_CORPORA = ["large", "random"]

# make_corpus.py options for VANTREL_BENCH_QUICK=1: every corpus, a few seconds each.
QUICK_CORPUS_ARGS = ["--small-files", "2000", "--large-size-mib", "4", "--random-size-mib", "4",
                     "--mixed-files", "500", "--mixed-big", "1", "--binary-files", "300", "--binary-big", "1",
                     "--folders", "2000", "--adversarial-mib", "4"]


def _list(name, default, allowed=None):
    raw = os.environ.get(name, default)
    items = [x for x in re.split(r"[,\s]+", raw) if x and x != "0"]
    if allowed is not None:
        for item in items:
            if item not in allowed:
                raise SystemExit(f"run.sh: {name}: unknown '{item}' (one of {', '.join(allowed)})")
    return items


def _counts(name, default, allowed):
    items = _list(name, default)
    for item in items:
        if not item.isdigit() or int(item) not in allowed:
            raise SystemExit(f"run.sh: {name}: '{item}' is not one of {', '.join(map(str, allowed))}")
    return sorted({int(item) for item in items})


def _cold(corpora):
    """VANTREL_BENCH_COLD: auto (those of the cold corpora that VANTREL_BENCH_CORPORA names, when
    the page cache can be dropped), 0, or the corpora to time cold, whatever else runs.
    Returns the corpora and the mode: auto, off or chosen."""
    raw = os.environ.get("VANTREL_BENCH_COLD", "auto")
    if raw == "auto":
        return [c for c in COLD_CORPORA if c in corpora], "auto"
    chosen = _list("VANTREL_BENCH_COLD", raw, [c for c in ALL_CORPORA if c != "adversarial"])
    return [c for c in ALL_CORPORA if c in chosen], "chosen" if chosen else "off"


def _int(name, default):
    raw = os.environ.get(name, str(default))
    if not re.fullmatch(r"\d+", raw):
        raise SystemExit(f"run.sh: {name}='{raw}': a whole number, please")
    return int(raw)


def _switch(name):
    raw = os.environ.get(name, "1")
    if raw not in ("0", "1"):
        raise SystemExit(f"run.sh: {name}='{raw}': 1 or 0, please")
    return raw == "1"


@dataclass
class Settings:
    root: str
    label: str
    runs: int
    budget_s: int
    idle_wait_s: int
    corpora: list
    needles: list
    wine_mode: str
    awake: bool
    window_corpora: list
    rev: str
    corpus_dir: str
    corpus_args: list = field(default_factory=list)
    results_dir: str = ""
    thread_counts: list = field(default_factory=list)
    cold_corpora: list = field(default_factory=list)
    cold_mode: str = "auto"  # auto, off, or chosen (corpora named: a machine that cannot is an error)
    cold_peers: list = field(default_factory=list)  # beside vantrel-find
    cold_runs: int = 3
    multi: bool = True  # the multi-needle set

    def multi_note(self):
        """Why the multi-needle set's goals were not measured, when they were not."""
        if not self.multi:
            return "skipped: VANTREL_BENCH_MULTI=0"
        if "gbk" not in self.needles:
            return "skipped: it times the text of the GBK needle, which VANTREL_BENCH_NEEDLES leaves out"
        return f"not in this run's sets (it runs on {' and '.join(MULTI_CORPORA)})"

    def made_corpora(self):
        """Every corpus some set searches, in the usual order."""
        return [c for c in ALL_CORPORA if c in self.corpora or c in self.window_corpora or c in self.cold_corpora]


def from_environment(root, argv):
    quick = os.environ.get("VANTREL_BENCH_QUICK", "0") == "1"
    label = argv[0] if argv else os.environ.get("VANTREL_BENCH_LABEL", "quick" if quick else "latest")
    if not re.fullmatch(r"[A-Za-z0-9._-]+", label):
        raise SystemExit(f"run.sh: label '{label}': use letters, digits, . _ -")
    if len(argv) > 1:
        raise SystemExit("usage: bench/run.sh [LABEL]")
    wine_mode = os.environ.get("VANTREL_BENCH_WINE", "auto")
    if wine_mode not in ("auto", "0", "1"):
        raise SystemExit("run.sh: VANTREL_BENCH_WINE is auto, 0 or 1")
    lengths = os.environ.get("VANTREL_BENCH_ADVERSARIAL_LENGTHS", "250,4000,30000")
    if not re.fullmatch(r"\d+(,\d+)*", lengths):
        raise SystemExit("run.sh: VANTREL_BENCH_ADVERSARIAL_LENGTHS: comma-separated whole numbers")
    default_dir = "build/bench-corpus-quick" if quick else "build/bench-corpus"
    corpus_args = (QUICK_CORPUS_ARGS if quick else []) + os.environ.get("VANTREL_BENCH_CORPUS_ARGS", "").split()
    corpus_args += ["--adversarial-lengths", lengths]
    corpora = _list("VANTREL_BENCH_CORPORA", ",".join(ALL_CORPORA), ALL_CORPORA)
    cold_corpora, cold_mode = _cold(corpora)
    return Settings(
        root=root,
        label=label,
        runs=max(1, _int("VANTREL_BENCH_RUNS", 3 if quick else 5)),
        budget_s=_int("VANTREL_BENCH_BUDGET", 10 if quick else 60),
        idle_wait_s=_int("VANTREL_BENCH_IDLE_WAIT", 0 if quick else 120),
        corpora=corpora,
        needles=_list("VANTREL_BENCH_NEEDLES", ",".join(ALL_NEEDLES), ALL_NEEDLES),
        wine_mode=wine_mode,
        awake=_int("VANTREL_BENCH_AWAKE", 0) == 1,
        window_corpora=_list("VANTREL_BENCH_WINDOW", "small,mixed", [c for c in ALL_CORPORA if c != "adversarial"]),
        rev=os.environ.get("VANTREL_BENCH_REV", ""),
        corpus_dir=os.path.realpath(os.path.join(root, os.environ.get("VANTREL_BENCH_CORPUS_DIR", default_dir))),
        corpus_args=corpus_args,
        # Quick tries are for checking the machinery: their tables stay out of bench/results.
        results_dir=os.path.join(root, "build/bench-out" if quick else "bench/results"),
        thread_counts=_counts("VANTREL_BENCH_THREADS", ",".join(map(str, ALL_THREAD_COUNTS)), ALL_THREAD_COUNTS),
        cold_corpora=cold_corpora,
        cold_mode=cold_mode,
        cold_peers=_list("VANTREL_BENCH_COLD_PEERS", "rg", COLD_PEERS),
        cold_runs=max(1, _int("VANTREL_BENCH_COLD_RUNS", 3)),
        multi=_switch("VANTREL_BENCH_MULTI"),
    )
