"""The results file's tables, built from the measured groups."""

from .contenders import DEFAULT_THREADS, NAMES, rg_default_threads, thread_counts, thread_keys
from .sets import COLD, THREADS, WARM

MIB = 1 << 20
PEERS = ["vantrel", "rg", "grep", "ugrep"]


def secs(us):
    if us is None:
        return "–"
    return f"{us / 1e6:.1f} s" if us >= 10_000_000 else f"{us / 1e6:.3f} s"


def ratio(a, b):
    if a is None or not b:
        return "n/a"
    r = a / b
    return f"{r:.0f}×" if r >= 10 else f"{r:.2f}×"


def per_file(us, files):
    if us is None:
        return "–"
    return f"{us / files:.0f} µs" if files else "n/a"


def cell(group, key, base=None):
    """'median (runs) ratio-to-base' for one contender of a group, or an empty cell."""
    outcome = group.outcomes.get(key)
    if outcome is None:
        return "–"
    text = f"{secs(outcome.median_us)} ({len(outcome.times_us)})"
    if base and base in group.outcomes:
        text += " " + ratio(outcome.median_us, group.outcomes[base].median_us)
    return text


def median(group, key):
    outcome = group.outcomes.get(key)
    return outcome.median_us if outcome else None


def after_startup(group, key, startup_us):
    """A Wine contender's median with Wine's start of a process (on an empty folder) taken off;
    None when it did not run."""
    value = median(group, key)
    return max(0, value - startup_us) if value is not None else None


def cpu(group, key):
    outcome = group.outcomes.get(key)
    return outcome.median_cpu_us if outcome else None


def switches(group, key):
    """Median context switches of the timed runs: voluntary (waits) + involuntary (preempted)."""
    outcome = group.outcomes.get(key)
    if outcome is None:
        return "–"
    voluntary, involuntary = outcome.median_switches
    return f"{voluntary:,} + {involuntary:,}"


def floor(group):
    """The floor probe's best time: the faster of its one and two threads."""
    values = [v for v in (median(group, "probe1"), median(group, "probe2")) if v is not None]
    return min(values) if values else None


def default_threads():
    """vantrel-find's thread count and rg's in the sets that pick none."""
    return f"{DEFAULT_THREADS} / {rg_default_threads()}"


def table(header, rows, left=1):
    """A Markdown table: the first `left` columns (names) aligned left, the others (numbers) right."""
    lines = ["| " + " | ".join(header) + " |",
             "|" + "|".join("---" if i < left else "---:" for i in range(len(header))) + "|"]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return lines


def peer_tables(groups):
    rows = [g for g in groups if g.kind == WARM and g.corpus != "adversarial" and "rg" in g.outcomes]
    if not rows:
        return []
    out = ["## vantrel-find against its peers", "",
           "Warm. Wall-time medians, number of runs in brackets, ratio to rg's median in the same run;",
           "threads: vantrel-find's (its default) and rg's (its own choice); grep has one, ugrep its own.", ""]
    out += table(["corpus", "needle", "files", "size", "holding it", "threads"] + [NAMES[k] for k in PEERS],
                 [[g.corpus, g.needle.label, g.set["files"], f"{g.set['bytes'] / MIB:.0f} MiB", g.set["matches"],
                   default_threads()] + [cell(g, k, "rg") for k in PEERS] for g in rows])
    out += ["", "Peak memory (maximum resident set size of the first run) and CPU time (user + system,",
            "median of the timed runs), the CPU time's ratio to rg's, and the context switches of",
            "vantrel-find and rg (medians, voluntary + involuntary):", ""]
    out += table(["corpus", "needle"] + [NAMES[k] for k in PEERS] +
                 ["CPU, vantrel-find / rg", "switches, vantrel-find", "switches, rg"],
                 [[g.corpus, g.needle.label] + [f"{g.outcomes[k].rss_kb / 1024:.1f} MiB, {secs(cpu(g, k))}"
                                                for k in PEERS]
                  + [ratio(cpu(g, "vantrel"), cpu(g, "rg")), switches(g, "vantrel"), switches(g, "rg")]
                  for g in rows])
    return out + [""]


def multi_table(groups):
    rows = [g for g in groups if g.multi and g.corpus != "adversarial" and "vantrel-multi" in g.outcomes]
    if not rows:
        return []
    keys = ["vantrel-multi", "rg-multi", "grep-multi", "ugrep-multi"]
    out = ["## One text in every form", "",
           "Warm, in the same rounds as the single needle: vantrel-find --encoding all given the text, which",
           "it searches in five forms in one read of each file (ansi, gbk, utf-8, utf-16le, utf-16be; outside",
           "Windows ansi is code page 936, the same bytes as gbk), against itself given the GBK needle alone",
           "(its row in the peers' table) and against the peers given each distinct byte string once: rg and",
           "ugrep as one alternation of byte escapes with Unicode off, grep one a line (-F -f); grep and ugrep",
           "timed once. Wall-time medians, runs in brackets, ratio to rg's; the files holding any form are",
           "found by the harness in the corpus files.", ""]
    out += table(["corpus", "needles", "byte strings", "files", "size", "holding any",
                  "vantrel-find, GBK alone"] + [NAMES[k] for k in keys] +
                 ["five / one", "CPU, five / one", "peak memory, five"],
                 [[g.corpus, g.multi.label, len(g.multi.distinct), g.set["files"], f"{g.set['bytes'] / MIB:.0f} MiB",
                   len(g.expected_for["vantrel-multi"]), cell(g, "vantrel")] + [cell(g, k, "rg-multi") for k in keys]
                  + [ratio(median(g, "vantrel-multi"), median(g, "vantrel")),
                     ratio(cpu(g, "vantrel-multi"), cpu(g, "vantrel")),
                     f"{g.outcomes['vantrel-multi'].rss_kb / 1024:.1f} MiB"] for g in rows])
    return out + [""]


def thread_table(groups):
    rows = [g for g in groups if g.kind == THREADS]
    if not rows:
        return []
    out = ["## Thread counts", "",
           "Warm. vantrel-find --threads N against rg -j N, N each count the window offers: wall-time",
           "medians (runs) and their ratio, CPU time (user + system) and its ratio, context switches",
           "(voluntary + involuntary); medians of the timed runs.", ""]
    body = []
    for g in rows:
        for n in thread_counts(g):
            mine, theirs = thread_keys(n)
            body.append([g.corpus, n, cell(g, mine), cell(g, theirs), ratio(median(g, mine), median(g, theirs)),
                         secs(cpu(g, mine)), secs(cpu(g, theirs)), ratio(cpu(g, mine), cpu(g, theirs)),
                         switches(g, mine), switches(g, theirs)])
    out += table(["corpus", "N", "vantrel-find --threads N", "rg -j N", "wall, vantrel-find / rg",
                  "CPU, vantrel-find", "CPU, rg", "CPU, vantrel-find / rg", "switches, vantrel-find",
                  "switches, rg"], body)
    return out + [""]


def cold_table(groups):
    rows = [g for g in groups if g.kind == COLD]
    if not rows:
        return []
    keys = [k for k in PEERS if any(k in g.outcomes for g in rows)]
    out = ["## Cold", "",
           "The page cache emptied before every run of every contender (the program itself read back",
           "from an empty folder first): what a first search of the tree costs. Wall-time medians, every",
           "run timed (count in brackets), ratio to rg's median; CPU time (user + system) of vantrel-find",
           "and rg.", ""]
    out += table(["corpus", "needle", "files", "size", "threads"] + [NAMES[k] for k in keys] +
                 ["CPU, vantrel-find", "CPU, rg"],
                 [[g.corpus, g.needle.label, g.set["files"], f"{g.set['bytes'] / MIB:.0f} MiB", default_threads()]
                  + [cell(g, k, "rg") for k in keys] + [secs(cpu(g, "vantrel")), secs(cpu(g, "rg"))]
                  for g in rows])
    return out + [""]


def adversarial_table(groups):
    rows = [g for g in groups if g.corpus == "adversarial"]
    if not rows:
        return []
    out = ["## Adversarial patterns", "",
           "Each case's folder holds miss.bin, near misses of the pattern (zero runs one byte short of",
           "it, or abab... without the c), and hit.bin, 1 MiB of them ending with the pattern. glibc's",
           "memmem (bench/tools/memmem_find.c, one thread, 1 MiB reads) is the yardstick. Three needles:",
           "vantrel-find --hex -e given the pattern and two of its length that the data nearly holds, its",
           "last byte and then its first changed to 02, in the same rounds (the time includes building the",
           "three needles' finder); no limit: whether several stay linear.", ""]
    out += table(["pattern", "bytes", "data", NAMES["vantrel"], NAMES["memmem"], "vantrel-find / memmem",
                  NAMES["wine"], "vantrel-find peak memory", "vantrel-find, 3 needles", "3 needles / 1"],
                 [[g.needle.label, f"{len(g.needle.data):,}", f"{g.set['bytes'] / MIB:.0f} MiB", cell(g, "vantrel"),
                   cell(g, "memmem"), ratio(median(g, "vantrel"), median(g, "memmem")),
                   cell(g, "wine") if "wine" in g.outcomes else "n/a (command line too long)" if g.wine_skipped else "–",
                   f"{g.outcomes['vantrel'].rss_kb / 1024:.1f} MiB", cell(g, "vantrel-multi"),
                   ratio(median(g, "vantrel-multi"), median(g, "vantrel")) if "vantrel-multi" in g.outcomes else "–"]
                  for g in rows])
    return out + [""]


def wine_table(groups, startup_us):
    rows = [g for g in groups if "wine" in g.outcomes and "vantrel" in g.outcomes and g.corpus != "adversarial"]
    if not rows:
        return []
    out = ["## The Windows build under Wine", "",
           f"vantrel-find.exe through cmake/wine-run.sh, wineserver kept running; start-up on an empty",
           f"folder: {secs(startup_us)}, taken off for the last column.", ""]
    out += table(["corpus", "needle", "native", "Wine", "Wine / native", "Wine per file",
                  "Wine per file after start-up"],
                 [[g.corpus, g.needle.label, secs(median(g, "vantrel")), cell(g, "wine"),
                   ratio(median(g, "wine"), median(g, "vantrel")), per_file(median(g, "wine"), g.set["files"]),
                   per_file(after_startup(g, "wine", startup_us), g.set["files"])] for g in rows])
    return out + [""]


def window_table(groups):
    rows = [g for g in groups if "window" in g.outcomes and floor(g) is not None]
    if not rows:
        return []
    out = ["## The window under Wine", "",
           "The real Vantrel.exe (code page 936) driven from outside by bench/tools/window_timer.cpp: the",
           "folder box, the text box, subfolders ticked, 20 or 1 picked in 最大线程, 查找; the time is the",
           "milliseconds of the window's own summary. Beside it the Win32 floor probe",
           "(bench/tools/win_probe.cpp) on the same files: FindFirstFileW/FindNextFileW, then CreateFileW +",
           "ReadFile + search + CloseHandle per file, one thread, or the walk feeding two scanning threads;",
           "its own clock. The window at 20 threads is held to the faster probe, at 1 thread to the probe's",
           "one thread.", ""]
    body = []
    for g in rows:
        files = g.set["files"]
        body.append([g.corpus, files, g.outcomes["window"].first.stats.get("count", "?"),
                     cell(g, "window"), per_file(median(g, "window"), files),
                     cell(g, "window1"), per_file(median(g, "window1"), files),
                     cell(g, "probe1"), per_file(median(g, "probe1"), files),
                     cell(g, "probe2"), per_file(median(g, "probe2"), files),
                     ratio(median(g, "window"), floor(g)), ratio(median(g, "window1"), median(g, "probe1"))])
    out += table(["corpus", "files", "found", "window, 20 threads", "per file", "window, 1 thread", "per file",
                  "probe, 1 thread", "per file", "probe, 2 threads", "per file", "window 20 / floor",
                  "window 1 / probe 1"], body)
    return out + [""]


def wine_floor_table(groups, startup_us):
    rows = [g for g in groups if "wine1" in g.outcomes and floor(g) is not None]
    if not rows:
        return []
    out = ["## vantrel-find.exe under Wine against the floor", "",
           "On the window's corpora: vantrel-find.exe at its default of 20 threads and with --threads 1,",
           f"with its start-up on an empty folder ({secs(startup_us)}) taken off, against the floor probe",
           "(20 threads against the faster probe, 1 thread against the probe's one thread).", ""]
    body = []
    for g in rows:
        files = g.set["files"]
        net = {k: after_startup(g, k, startup_us) for k in ("wine", "wine1")}
        body.append([g.corpus, files, cell(g, "wine"), per_file(net["wine"], files), cell(g, "wine1"),
                     per_file(net["wine1"], files), per_file(floor(g), files), per_file(median(g, "probe1"), files),
                     ratio(net["wine"], floor(g)), ratio(net["wine1"], median(g, "probe1"))])
    out += table(["corpus", "files", "vantrel-find.exe, 20 threads", "per file after start-up",
                  "vantrel-find.exe, 1 thread", "per file after start-up", "floor per file",
                  "probe, 1 thread, per file", "20 threads / floor", "1 thread / probe 1"], body)
    return out + [""]


def folders_table(groups, startup_us):
    rows = [g for g in groups if "walk" in g.outcomes]
    if not rows:
        return []
    out = ["## Many folders under Wine", "",
           "The plain walk is win_probe.exe walk: FindFirstFileW/FindNextFileW recursion, nothing else,",
           "on its own clock; vantrel-find.exe with its start-up taken off; the window by its summary.", ""]
    body = []
    for g in rows:
        walk = median(g, "walk")
        wine_net = after_startup(g, "wine", startup_us)
        window = median(g, "window")
        body.append([g.corpus, g.set["folders"], g.set["files"],
                     secs(wine_net) if wine_net is not None else "–", cell(g, "window"), cell(g, "walk"),
                     ratio(wine_net, walk) if wine_net is not None else "–",
                     ratio(window, walk) if window is not None else "–"])
    out += table(["tree", "folders", "files", "vantrel-find.exe after start-up", "window", "plain walk",
                  "vantrel-find.exe / walk", "window / walk"], body)
    return out + [""]
