"""The search sets: which contenders search which folder for which needle, timed together.

A corpus's warm set holds vantrel-find and its peers at their default thread counts (with
memmem on the adversarial cases), the Windows build, and on the window's corpora the window
and the floor probe; on small and mixed the window and vantrel-find.exe at 20 threads and
at 1. On large and random the GBK needle's set also times that text in all its forms, given
to vantrel-find and to the peers at once, and each adversarial case's set three needles of
its length, each beside the single needle in the same rounds. The thread-count set holds
vantrel-find and rg at each count the window offers; the cold set, last, holds vantrel-find
and rg (and the peers asked for) with the page cache emptied before every run."""

import json
import os
from dataclasses import dataclass, field

from . import contenders, settings
from . import needle_sets as ns
from . import needles as nd

WARM, THREADS, COLD = "warm", "threads", "cold"


@dataclass
class Group:
    """One folder searched for one needle by several contenders, timed together. Where multi is
    set, some of them are given that set of needles instead, each checked against its own list."""
    corpus: str
    needle: nd.Needle
    root: str
    set: dict
    expected: list
    kind: str = WARM
    contenders: list = field(default_factory=list)
    multi: ns.NeedleSet | None = None
    expected_for: dict = field(default_factory=dict)  # contender key -> its expected list, where not `expected`
    outcomes: dict = field(default_factory=dict)
    wine_skipped: bool = False
    busy: int = 0  # other programs' share of the CPUs just before the set
    busy_during: int = 0  # and while it was measured
    seconds: float = 0.0

    @property
    def name(self):
        """The set in log lines and the time line of the report."""
        return self.corpus if self.kind == WARM else f"{self.corpus} ({self.kind})"


def pattern_file(out_dir, kind, data):
    """A file of the needle's bytes (or of several, one a line) for grep -f and memmem_find."""
    path = os.path.join(out_dir, "patterns", kind + ".bin")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def _search_sets(s, corpus):
    """(needle, root, the generator's description of the set) for each needle of the corpus."""
    with open(os.path.join(s.corpus_dir, corpus + ".stamp")) as f:
        sets = json.load(f)["sets"]
    for item in sets:
        kind = item["needle"]
        if corpus == "adversarial":
            yield nd.adversarial(kind), item
        elif kind in s.needles:
            yield nd.KINDS[kind], item


def _warm(s, programs, session, corpus, needle, group, patterns):
    root, item = group.root, group.set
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
    if session and programs.vantrel_exe and corpus in s.window_corpora and needle.kind == "ascii":
        # The window against the floor probe; on the trees of small files vantrel-find.exe too,
        # each at 20 threads and at 1 (held to the probe's best and to its one thread).
        counts = (contenders.DEFAULT_THREADS, 1) if corpus in settings.THREAD_CORPORA else ()
        for threads in counts:
            if not any(c.key == contenders.threaded_key("wine", threads) for c in group.contenders):
                group.contenders.append(contenders.wine_find(session, programs, needle, root, threads))
        for threads in counts or (contenders.DEFAULT_THREADS,):
            group.contenders.append(contenders.window(session, programs, needle, root, item["matches"], threads))
        group.contenders += contenders.probes(session, programs, needle, root, item["files"])


def _multi(s, programs, corpus, needle, group, out_dir, log):
    """The needles searched at once in this warm set, if any: on large and random the GBK
    needle's text in every form against the peers, on each adversarial case the case's needle
    and two near misses. Next to the single needle's runs, in the same rounds."""
    if not s.multi or corpus not in s.corpora or not group.contenders:
        return
    if corpus in settings.MULTI_CORPORA and needle.kind == "gbk":
        group.multi = ns.in_every_form(needle)
    elif corpus == "adversarial":
        group.multi = ns.with_near_misses(needle)
    else:
        return
    patterns = pattern_file(out_dir, group.multi.kind, b"\n".join(group.multi.distinct))
    added = contenders.multi(programs, group.multi, group.root, patterns, peers=corpus != "adversarial")
    expected = ns.holders(s.corpus_dir, corpus, group.root, group.multi, log)
    group.contenders += added
    group.expected_for.update((c.key, expected) for c in added)


def make_groups(s, programs, session, out_dir, empty, log):
    """Every set to time, in order: each corpus's warm set and thread-count set, then the cold
    sets (which empty the page cache)."""
    groups, cold = [], []
    for corpus in s.made_corpora():
        for needle, item in _search_sets(s, corpus):
            root = os.path.join(s.corpus_dir, item["root"])
            expected = ns.read_expected(s.corpus_dir, corpus, needle.kind)
            patterns = pattern_file(out_dir, needle.kind, needle.data)
            group = Group(corpus, needle, root, item, expected)
            _warm(s, programs, session, corpus, needle, group, patterns)
            _multi(s, programs, corpus, needle, group, out_dir, log)
            groups.append(group)
            if corpus in settings.THREAD_CORPORA and corpus in s.corpora and s.thread_counts:
                groups.append(Group(corpus, needle, root, item, expected, THREADS,
                                    contenders.threaded(programs, needle, root, s.thread_counts)))
            if corpus in s.cold_corpora and needle.kind == "ascii":
                cold.append(Group(corpus, needle, root, item, expected, COLD,
                                  contenders.cold(programs, needle, root, patterns, empty, s.cold_peers)))
    return [g for g in groups + cold if g.contenders]
