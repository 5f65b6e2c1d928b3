"""The goals: every ratio the benchmark holds to a limit, and a summary, goal by goal, of how
far the worst case of each is from it."""

from dataclasses import dataclass

from .contenders import DEFAULT_THREADS, thread_counts, thread_keys
from .report import after_startup, cpu, floor, median, table
from .sets import COLD, THREADS, WARM

# (id, what is compared, the limit). Each ratio is a median against a median of the same run.
GOALS = [
    ("1", "warm: vantrel-find / rg on small, mixed and binary, every needle", 0.9),
    ("2a", "warm: vantrel-find --threads N / rg -j N on small and mixed, N = 1 and 2", 1.5),
    ("2b", "warm: vantrel-find --threads N / rg -j N on small and mixed, N = 5, 10 and 20", 1.1),
    ("3", "cold: vantrel-find / rg on small, mixed and large", 0.9),
    ("4a", "Wine: the window / the floor probe on the window's corpora, at 20 threads (the faster "
           "probe) and at 1 (the probe's one thread)", 1.25),
    ("4b", "Wine: vantrel-find.exe after its start-up / the floor probe, at 20 threads and at 1, on "
           "the window's corpora", 1.25),
    ("5a", "warm: CPU time (user + system), vantrel-find / rg at their default thread counts, every "
           "corpus and needle", 1.0),
    ("5b", "warm: CPU time, vantrel-find --threads N / rg -j N on small and mixed, N = 1 and 2", 1.5),
    ("6a", "warm: vantrel-find, a text in all five forms (--encoding all) / the same text as GBK alone, on "
           "large and random", 1.3),
    ("6b", "warm: vantrel-find, a text in all five forms / rg given their byte strings as one alternation, on "
           "large and random", 1.0),
]

LIMIT = {goal: limit for goal, _, limit in GOALS}

# Ratios watched without a goal of their own: large, random and folders against rg, the
# adversarial cases against memmem, many folders under Wine against a plain walk.
RG_LIMIT_OTHERS = 0.9
MEMMEM_LIMIT = 3.0
WALK_LIMIT = 1.5


@dataclass
class Check:
    goal: str | None  # the GOALS id it counts for; None for a ratio only watched
    what: str
    value: float | None
    limit: float


def _goal(goal, what, value):
    """A case of one of the GOALS, held to that goal's limit."""
    return Check(goal, what, value, LIMIT[goal])


def _quotient(a, b):
    return a / b if a is not None and b else None


def _warm_checks(g, startup_us):
    out = []
    if g.corpus == "adversarial":
        if "memmem" in g.outcomes:
            out.append(Check(None, f"vantrel-find / memmem, {g.needle.label}",
                             _quotient(median(g, "vantrel"), median(g, "memmem")), MEMMEM_LIMIT))
        return out
    if "vantrel-multi" in g.outcomes:
        out.append(_goal("6a", f"vantrel-find, {g.multi.label} / {g.needle.label}, {g.corpus}",
                         _quotient(median(g, "vantrel-multi"), median(g, "vantrel"))))
        out.append(_goal("6b", f"vantrel-find / rg, {g.multi.label}, {g.corpus}",
                         _quotient(median(g, "vantrel-multi"), median(g, "rg-multi"))))
    if "rg" in g.outcomes:
        what = f"vantrel-find / rg, {g.corpus}, {g.needle.label}"
        against_rg = _quotient(median(g, "vantrel"), median(g, "rg"))
        if g.corpus in ("small", "mixed", "binary"):
            out.append(_goal("1", what, against_rg))
        else:
            out.append(Check(None, what, against_rg, RG_LIMIT_OTHERS))
        out.append(_goal("5a", f"CPU: vantrel-find / rg, {g.corpus}, {g.needle.label}",
                         _quotient(cpu(g, "vantrel"), cpu(g, "rg"))))
    if floor(g) is not None:
        for key, threads, base, yardstick in (("window", DEFAULT_THREADS, floor(g), "floor probe"),
                                              ("window1", 1, median(g, "probe1"), "probe, 1 thread")):
            out.append(_goal("4a", f"window, {threads} thread{'s' * (threads > 1)} / {yardstick}, {g.corpus}",
                             _quotient(median(g, key), base)))
        for key, threads, base, yardstick in (("wine", DEFAULT_THREADS, floor(g), "floor probe"),
                                              ("wine1", 1, median(g, "probe1"), "probe, 1 thread")):
            out.append(_goal("4b", f"vantrel-find.exe, {threads} thread{'s' * (threads > 1)}, after start-up / "
                                   f"{yardstick}, {g.corpus}", _quotient(after_startup(g, key, startup_us), base)))
    if "walk" in g.outcomes:
        if "wine" in g.outcomes:
            out.append(Check(None, f"vantrel-find.exe / plain walk, {g.corpus}",
                             _quotient(after_startup(g, "wine", startup_us), median(g, "walk")), WALK_LIMIT))
        if "window" in g.outcomes:
            out.append(Check(None, f"window / plain walk, {g.corpus}",
                             _quotient(median(g, "window"), median(g, "walk")), WALK_LIMIT))
    return out


def _thread_checks(g):
    out = []
    for n in thread_counts(g):
        mine, theirs = thread_keys(n)
        few = n <= 2
        out.append(_goal("2a" if few else "2b", f"vantrel-find --threads {n} / rg -j {n}, {g.corpus}",
                         _quotient(median(g, mine), median(g, theirs))))
        if few:
            out.append(_goal("5b", f"CPU: vantrel-find --threads {n} / rg -j {n}, {g.corpus}",
                             _quotient(cpu(g, mine), cpu(g, theirs))))
    return out


def checks(groups, startup_us):
    out = []
    for g in groups:
        if g.kind == WARM:
            out += _warm_checks(g, startup_us)
        elif g.kind == THREADS:
            out += _thread_checks(g)
        elif g.kind == COLD and "rg" in g.outcomes:
            out.append(_goal("3", f"cold: vantrel-find / rg, {g.corpus}, {g.needle.label}",
                             _quotient(median(g, "vantrel"), median(g, "rg"))))
    return [c for c in out if c.value is not None]


def _times(value):
    return f"{value:.2f}×"


def summary(groups, startup_us, cold_note, multi_note):
    """One row a goal: its worst case in this run and whether every case met it."""
    found = checks(groups, startup_us)
    rows = []
    for goal, what, limit in GOALS:
        mine = [c for c in found if c.goal == goal]
        if not mine:
            notes = {"3": f"cold set {cold_note}", "6a": multi_note, "6b": multi_note}
            why = notes.get(goal, "not in this run's sets")
            rows.append([goal, what, "–", f"≤ {limit:g}×", "–", f"not measured ({why})"])
            continue
        worst = max(mine, key=lambda c: c.value)
        met = sum(c.value <= limit for c in mine)
        rows.append([goal, what, worst.what, f"≤ {limit:g}×", _times(worst.value),
                     f"{'yes' if met == len(mine) else 'no'} ({met} of {len(mine)})"])
    return (["## Goals", "",
             "Each goal, its worst case in this run (the ratio of two medians of the same run) and how many",
             "of its cases meet it; every case is in the next table.", ""]
            + table(["goal", "compared", "worst case", "limit", "worst", "met"], rows, left=3) + [""])


def every_ratio(groups, startup_us):
    found = checks(groups, startup_us)
    if not found:
        return []
    return (["## Every ratio against its goal", "",
             "The goal each counts for; the ratios only watched, without a goal of their own, have none.", ""]
            + table(["ratio", "now", "limit", "met", "goal"],
                    [[c.what, _times(c.value), f"≤ {c.limit:g}×", "yes" if c.value <= c.limit else "no",
                      c.goal or "–"] for c in found]) + [""])
