"""The results file: Markdown tables built from the measured groups."""

from .contenders import NAMES

MIB = 1 << 20
PEERS = ["vantrel", "rg", "grep", "ugrep"]


def secs(us):
    return f"{us / 1e6:.1f} s" if us >= 10_000_000 else f"{us / 1e6:.3f} s"


def ratio(a, b):
    if not b:
        return "n/a"
    r = a / b
    return f"{r:.0f}×" if r >= 10 else f"{r:.2f}×"


def per_file(us, files):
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


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |",
             "|" + "|".join("---" if i == 0 else "---:" for i in range(len(header))) + "|"]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return lines


def peer_tables(groups):
    rows = [g for g in groups if g.corpus != "adversarial" and "rg" in g.outcomes]
    if not rows:
        return []
    out = ["## vantrel-find against its peers", "",
           "Wall-time medians, number of runs in brackets, ratio to rg's median in the same run.", ""]
    out += table(["corpus", "needle", "files", "size", "holding it"] + [NAMES[k] for k in PEERS],
                 [[g.corpus, g.needle.label, g.set["files"], f"{g.set['bytes'] / MIB:.0f} MiB", g.set["matches"]]
                  + [cell(g, k, "rg") for k in PEERS] for g in rows])
    out += ["", "Peak memory (maximum resident set size of the first run) and CPU time (user + system,",
            "median of the timed runs):", ""]
    out += table(["corpus", "needle"] + [NAMES[k] for k in PEERS],
                 [[g.corpus, g.needle.label] + [f"{g.outcomes[k].rss_kb / 1024:.1f} MiB, {secs(g.outcomes[k].median_cpu_us)}"
                                                for k in PEERS] for g in rows])
    return out + [""]


def adversarial_table(groups):
    rows = [g for g in groups if g.corpus == "adversarial"]
    if not rows:
        return []
    out = ["## Adversarial patterns", "",
           "Each case's folder holds miss.bin, near misses of the pattern (zero runs one byte short of",
           "it, or abab... without the c), and hit.bin, 1 MiB of them ending with the pattern. glibc's",
           "memmem (bench/tools/memmem_find.c, one thread, 1 MiB reads) is the yardstick.", ""]
    out += table(["pattern", "bytes", "data", NAMES["vantrel"], NAMES["memmem"], "vantrel-find / memmem",
                  NAMES["wine"], "vantrel-find peak memory"],
                 [[g.needle.label, f"{len(g.needle.data):,}", f"{g.set['bytes'] / MIB:.0f} MiB", cell(g, "vantrel"),
                   cell(g, "memmem"), ratio(median(g, "vantrel"), median(g, "memmem")),
                   cell(g, "wine") if "wine" in g.outcomes else "n/a (command line too long)" if g.wine_skipped else "–",
                   f"{g.outcomes['vantrel'].rss_kb / 1024:.1f} MiB"] for g in rows])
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
                   per_file(max(0, median(g, "wine") - startup_us), g.set["files"])] for g in rows])
    return out + [""]


def window_table(groups):
    rows = [g for g in groups if "window" in g.outcomes]
    if not rows:
        return []
    out = ["## The window under Wine", "",
           "The real Vantrel.exe (code page 936) driven from outside by bench/tools/window_timer.cpp: the",
           "folder box, the text box, subfolders ticked, 查找; the time is the milliseconds of the window's",
           "own summary. Beside it the Win32 floor probe (bench/tools/win_probe.cpp) on the same files:",
           "FindFirstFileW/FindNextFileW, then CreateFileW + ReadFile + search + CloseHandle per file, one",
           "thread, or the walk feeding two scanning threads; its own clock. The floor is the faster probe.", ""]
    body = []
    for g in rows:
        files = g.set["files"]
        floor = min(v for v in (median(g, "probe1"), median(g, "probe2")) if v is not None)
        body.append([g.corpus, files, g.outcomes["window"].first.stats.get("count", "?"), cell(g, "window"),
                     per_file(median(g, "window"), files), cell(g, "probe1"), per_file(median(g, "probe1"), files),
                     cell(g, "probe2"), per_file(median(g, "probe2"), files), ratio(median(g, "window"), floor)])
    out += table(["corpus", "files", "found", "window", "window per file", "probe, 1 thread", "per file",
                  "probe, 2 threads", "per file", "window / floor"], body)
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
        wine = median(g, "wine")
        wine_net = max(0, wine - startup_us) if wine is not None else None
        window = median(g, "window")
        body.append([g.corpus, g.set["folders"], g.set["files"],
                     secs(wine_net) if wine_net is not None else "–", cell(g, "window"), cell(g, "walk"),
                     ratio(wine_net, walk) if wine_net is not None else "–",
                     ratio(window, walk) if window is not None else "–"])
    out += table(["tree", "folders", "files", "vantrel-find.exe after start-up", "window", "plain walk",
                  "vantrel-find.exe / walk", "window / walk"], body)
    return out + [""]


# The goals each ratio is held to: vantrel-find against rg per corpus, against memmem on the
# adversarial cases, the window against the floor probe, the folder walk against a plain one.
RG_TARGETS = {"large": 0.9, "random": 0.9, "mixed": 1.0, "binary": 1.0, "small": 1.0}
MEMMEM_TARGET = 3.0
WINE_TARGET = 1.5


def targets_table(groups, startup_us):
    rows = []

    def row(what, value, target):
        if value is None:
            return
        rows.append([what, f"{value:.2f}×", f"≤ {target:g}×", "yes" if value <= target else "no"])

    def quotient(a, b):
        return a / b if a is not None and b else None

    for g in groups:
        if g.corpus in RG_TARGETS and "rg" in g.outcomes:
            row(f"vantrel-find / rg, {g.corpus}, {g.needle.label}", quotient(median(g, "vantrel"), median(g, "rg")),
                RG_TARGETS[g.corpus])
        if g.corpus == "adversarial" and "memmem" in g.outcomes:
            row(f"vantrel-find / memmem, {g.needle.label}", quotient(median(g, "vantrel"), median(g, "memmem")),
                MEMMEM_TARGET)
        if "window" in g.outcomes:
            floor = min(v for v in (median(g, "probe1"), median(g, "probe2")) if v is not None)
            row(f"window / floor probe, {g.corpus}", quotient(median(g, "window"), floor), WINE_TARGET)
        if "walk" in g.outcomes:
            wine = median(g, "wine")
            if wine is not None:
                row(f"vantrel-find.exe / plain walk, {g.corpus}", quotient(max(0, wine - startup_us),
                                                                            median(g, "walk")), WINE_TARGET)
            row(f"window / plain walk, {g.corpus}", quotient(median(g, "window"), median(g, "walk")), WINE_TARGET)
    if not rows:
        return []
    out = ["## Targets", "", "The ratios of the tables below against the goals set for them.", ""]
    return out + table(["ratio", "now", "target", "met"], rows) + [""]
