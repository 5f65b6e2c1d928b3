"""The results file: how and where it was measured, the goals, the tables and the commands."""

import datetime
import json
import os
import shlex

from . import cold, contenders, goals, report, sets, system
from .timing import describe
from .wine import windows_path


def _header(s, programs, groups, parts, total, use_wine, idle_states, cold_note):
    date = datetime.date.today().isoformat()
    busy = ", ".join(f"{g.name}/{g.needle.kind} {g.busy}/{g.busy_during}%" for g in groups)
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
    threads = [g for g in groups if g.kind == sets.THREADS]
    lines += [f"- Peers: {system.first_line(['rg', '--version'])}, {system.first_line(['grep', '--version'])}, "
              f"{' '.join(system.first_line(['ugrep', '--version']).split()[:2])}, glibc "
              f"{os.confstr('CS_GNU_LIBC_VERSION').split()[-1]} memmem",
              "- Method: warm page cache. Each contender's first run is checked against the generator's list of",
              "  files holding the needle (given several needles at once, the harness's own list of the files",
              "  holding any of them; every later run too) and gives its peak memory; then up to",
              f"  {s.runs} timed runs in interleaved rounds (fewer when the first run took over "
              f"{s.budget_s // s.runs} s; the count is in brackets). Medians.",
              f"- Threads: vantrel-find, vantrel-find.exe and the window at their default of "
              f"{contenders.DEFAULT_THREADS} unless a table says otherwise; rg at its own default, one thread per "
              f"CPU up to 12: {contenders.rg_default_threads()} here.",
              "- Thread counts: " + (f"vantrel-find --threads N against rg -j N for N = "
                                     f"{', '.join(map(str, s.thread_counts))} on "
                                     f"{', '.join(g.corpus for g in threads)}, warm, as above." if threads else
                                     "not timed (VANTREL_BENCH_THREADS, VANTREL_BENCH_CORPORA)."),
              f"- Cold set: {cold_note}" + ("." if not any(g.kind == sets.COLD for g in groups) else
                                            f"; after each emptying, the same command on an empty folder reads the "
                                            f"program back, then the timed run. Every run is timed and checked, "
                                            f"up to {s.cold_runs} a contender (fewer when the first took over "
                                            f"{s.budget_s // s.cold_runs} s); interleaved rounds; medians."),
              f"- Time: {total:.0f} s in all; " + ", ".join(f"{k} {v:.0f} s" for k, v in parts.items()) + "."]
    killed = [f"{g.name}/{g.needle.kind} {k} {o.killed}" for g in groups for k, o in g.outcomes.items() if o.killed]
    if killed:
        lines += ["- Runs under Wine killed by Wine's server on their way out (SIGKILL) and run again: "
                  + ", ".join(killed) + "."]
    return lines + [""]


def _commands(groups):
    lines = ["## Commands", "", "DIR is the searched folder; the needle's bytes as described in "
             "bench/harness/contenders.py.", "", "```"]
    seen = set()
    for g in groups:
        for c in g.contenders:
            key = (c.key, g.needle.kind if g.corpus != "adversarial" else g.corpus)
            if key in seen:
                continue
            seen.add(key)
            lines.append(_command_line(c, g))
    if any(g.kind == sets.COLD for g in groups):
        lines += ["# the cold set, before each run of each contender:", cold.DROP_COMMAND,
                  "# then the same command with an empty folder for DIR, then the command on DIR"]
    return lines + ["```", ""]


def _command_line(contender, group):
    text = describe(contender.argv)
    for root in (shlex.quote(windows_path(group.root)), windows_path(group.root), group.root):
        text = text.replace(root, "DIR")
    text = text.replace(os.path.dirname(os.path.dirname(os.path.dirname(__file__))) + "/", "")
    env = " ".join(f"{k}={v}" for k, v in (contender.env or {}).items())
    return (env + " " if env else "") + text


def write(s, programs, groups, startup_us, parts, total, use_wine, idle_states, cold_note):
    """Writes bench/results/YYYY-MM-DD-LABEL.md (and build/bench-out/last-run.json, every run's
    numbers) and returns its path."""
    path = os.path.join(s.results_dir, f"{datetime.date.today().isoformat()}-{s.label}.md")
    lines = _header(s, programs, groups, parts, total, use_wine, idle_states, cold_note)
    lines += goals.summary(groups, startup_us, cold_note, s.multi_note())
    lines += goals.every_ratio(groups, startup_us)
    lines += report.peer_tables(groups)
    lines += report.multi_table(groups)
    lines += report.thread_table(groups)
    lines += report.cold_table(groups)
    lines += report.adversarial_table(groups)
    lines += report.wine_table(groups, startup_us)
    lines += report.window_table(groups)
    lines += report.wine_floor_table(groups, startup_us)
    lines += report.folders_table(groups, startup_us)
    lines += _commands(groups)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    with open(os.path.join(s.root, "build", "bench-out", "last-run.json"), "w") as f:
        json.dump([{"corpus": g.corpus, "needle": g.needle.kind, "set": g.kind,
                    "multi": g.multi.kind if g.multi else None,
                    "times_us": {k: o.times_us for k, o in g.outcomes.items()},
                    "cpu_us": {k: o.cpu_us for k, o in g.outcomes.items()},
                    "switches": {k: [o.voluntary, o.involuntary] for k, o in g.outcomes.items()},
                    "rss_kb": {k: o.rss_kb for k, o in g.outcomes.items()}} for g in groups], f, indent=1)
    return path
