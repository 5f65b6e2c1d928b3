"""Running a contender once, checking what it listed, and timing several in interleaved rounds."""

import os
import re
import shlex
import signal
import subprocess
import time
from dataclasses import dataclass, field


class BenchFailure(SystemExit):
    """A tool failed or listed the wrong files: the benchmark stops with status 1."""

    def __init__(self, message):
        super().__init__(1)
        self.message = message


class KilledByWine(BenchFailure):
    """A program under Wine ended by SIGKILL. Wine's server sends one to every process that
    ends, which normally finds it gone; on a busy machine it can catch a program still on its
    way out, its work done. Such a run is run again, once."""


@dataclass
class Contender:
    key: str  # its column in the tables
    argv: list  # str or bytes items
    env: dict | None = None
    # Native programs: the peak memory of the first run is reported.
    measure_rss: bool = False
    # The program's own measure from its stderr ("elapsed_us=" or "summary_ms=") instead of the
    # wall time: for the window and the probes, whose start under Wine is not part of the work.
    inner_time: bool = False
    # Exit statuses that mean success (grep's convention: 1 is "nothing found").
    ok_status: tuple = (0, 1)
    # Extra checks on the stats line: key -> expected value.
    expect_stats: dict = field(default_factory=dict)
    # Run before each cold run, after the page cache is emptied: the same command on an empty
    # folder, which loads the program and its libraries again and reads nothing of the corpus.
    primer: list | None = None
    under_wine: bool = False
    # At most this many timed runs, fewer than the set's (0: the set's): a peer shown for
    # comparison only, whose runs would cost the most.
    max_runs: int = 0


@dataclass
class Sample:
    elapsed_us: int
    wall_us: int
    cpu_us: int  # user + system, the process and the children it waited for
    rss_kb: int
    stats: dict
    switches: tuple = (0, 0)  # context switches: voluntary (waits), involuntary (preempted)


@dataclass
class Outcome:
    times_us: list = field(default_factory=list)
    cpu_us: list = field(default_factory=list)
    voluntary: list = field(default_factory=list)
    involuntary: list = field(default_factory=list)
    rss_kb: int = 0
    first: Sample | None = None
    killed: int = 0  # runs run again after Wine's server killed them (KilledByWine)

    def add(self, sample):
        self.times_us.append(sample.elapsed_us)
        self.cpu_us.append(sample.cpu_us)
        self.voluntary.append(sample.switches[0])
        self.involuntary.append(sample.switches[1])

    @property
    def median_us(self):
        return _median(self.times_us)

    @property
    def median_cpu_us(self):
        return _median(self.cpu_us)

    @property
    def median_switches(self):
        return _median(self.voluntary), _median(self.involuntary)


def _median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) // 2


STATS_LINE = re.compile(r"^(?:[a-z_]+=-?\d+ ?)+$")


def _stats(stderr_bytes):
    for line in reversed(stderr_bytes.decode("utf-8", "replace").splitlines()):
        if STATS_LINE.match(line.strip()):
            return {k: int(v) for k, v in (item.split("=") for item in line.split())}
    return {}


def environment(contender):
    """The environment a contender runs in: ours with its own settings on top, or ours as it is."""
    return dict(os.environ, **contender.env) if contender.env else None


def run_once(contender, out_dir, with_rss=False):
    out_path = os.path.join(out_dir, contender.key + ".out")
    err_path = os.path.join(out_dir, contender.key + ".err")
    rss_path = os.path.join(out_dir, contender.key + ".rss")
    env = environment(contender)
    argv = contender.argv
    if with_rss:
        # Through /usr/bin/time, whose own few MiB are the floor: a child forked from Python
        # would report Python's memory too, since the high-water mark survives exec.
        argv = ["/usr/bin/time", "-f", "%M", "-o", rss_path, *argv]
    # stdout goes to a regular file, never /dev/null: GNU grep stops at the first match when
    # it sees /dev/null.
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        start = time.perf_counter_ns()
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        wall_us = (time.perf_counter_ns() - start) // 1000
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode == -signal.SIGKILL and contender.under_wine:
        raise KilledByWine(f"{contender.key} was killed (SIGKILL) twice in a row\n"
                           f"  command: {describe(contender.argv)}")
    rss_kb = 0
    if with_rss:
        with open(rss_path) as f:
            lines = f.read().split()
        rss_kb = int(lines[-1]) if lines and lines[-1].isdigit() else 0
    with open(err_path, "rb") as f:
        stderr = f.read()
    if process.returncode not in contender.ok_status:
        raise BenchFailure(f"{contender.key} failed with exit status {process.returncode}: "
                           f"{stderr.decode('utf-8', 'replace')[-2000:]}\n  command: {describe(contender.argv)}")
    stats = _stats(stderr)
    elapsed_us = wall_us
    if contender.inner_time:
        if "summary_ms" in stats:
            elapsed_us = stats["summary_ms"] * 1000
        elif "elapsed_us" in stats:
            elapsed_us = stats["elapsed_us"]
        else:
            raise BenchFailure(f"{contender.key} printed no time: {stderr.decode('utf-8', 'replace')[-500:]}")
    for key, wanted in contender.expect_stats.items():
        if stats.get(key) != wanted:
            raise BenchFailure(f"{contender.key} reports {key}={stats.get(key)}, expected {wanted}\n"
                               f"  command: {describe(contender.argv)}")
    cpu_us = round((usage.ru_utime + usage.ru_stime) * 1e6)
    return Sample(elapsed_us, wall_us, cpu_us, rss_kb, stats, (usage.ru_nvcsw, usage.ru_nivcsw)), out_path


def describe(argv):
    """The command as a shell would take it; long arguments shortened."""
    def one(item):
        if isinstance(item, bytes):
            try:
                item = item.decode("utf-8")
            except UnicodeDecodeError:
                return "$'" + "".join(f"\\x{b:02x}" for b in item) + "'"
        if len(item) > 200:
            return item[:40] + f"...({len(item)} characters)"
        return shlex.quote(item)
    return " ".join(one(a) for a in argv)


def listed_files(out_path, roots):
    """What a tool listed, as paths relative to the searched folder, '/'-separated, sorted as
    bytes: every tool's output in one form. roots: the folder as each tool may print it."""
    with open(out_path, "rb") as f:
        lines = f.read().replace(b"\r", b"").split(b"\n")
    prefixes = [r.replace(b"\\", b"/").rstrip(b"/") + b"/" for r in roots]
    files = []
    for line in lines:
        if not line:
            continue
        line = line.replace(b"\\", b"/")
        for prefix in prefixes:
            if line.startswith(prefix):
                line = line[len(prefix):]
                break
        if line.startswith(b"./"):
            line = line[2:]
        files.append(line)
    return sorted(files)


def check_listing(contender, out_path, roots, expected, where):
    listed = listed_files(out_path, roots)
    if listed == expected:
        return
    missing = sorted(set(expected) - set(listed))
    extra = sorted(set(listed) - set(expected))
    lines = [f"{contender.key} does not list the expected files for {where}",
             f"  (< expected only, > listed by {contender.key} only; raw output in {out_path})",
             f"  command: {describe(contender.argv)}"]
    lines += ["< " + m.decode("utf-8", "backslashreplace") for m in missing[:10]]
    lines += ["> " + m.decode("utf-8", "backslashreplace") for m in extra[:10]]
    if not missing and not extra:
        lines.append("  (the same files, some listed more than once)")
    raise BenchFailure("\n".join(lines))


def measure(contenders, runs, budget_s, out_dir, check, log, prepare=None):
    """Each contender's first run is checked, gives its peak memory and sizes its number of
    runs (budget / first run, 1 to runs or to its max_runs); then interleaved rounds, each
    starting with the next contender, so that none always runs just after the same other one.
    Every run is checked.
    A contender given one run is timed on its first run: a second would only cost time.
    prepare(contender), when given, comes before every run, the first too (the cold set empties
    the page cache there); every run is then alike, and the first is one of the timed runs.
    Returns the outcomes and the CPU time all the runs used."""
    outcomes = {c.key: Outcome() for c in contenders}
    spent_us = 0
    rounds = {}  # timed runs after the first

    def run(c, with_rss=False):
        if prepare:
            prepare(c)
        try:
            return run_once(c, out_dir, with_rss)
        except KilledByWine:
            outcomes[c.key].killed += 1
            log(f"{c.key}: killed by Wine's server on its way out; run again")
            if prepare:
                prepare(c)
            return run_once(c, out_dir, with_rss)

    for c in contenders:
        sample, out_path = run(c, with_rss=c.measure_rss)
        spent_us += sample.cpu_us
        check(c, out_path)
        outcome = outcomes[c.key]
        outcome.first = sample
        outcome.rss_kb = sample.rss_kb
        wall = max(sample.wall_us, 1)
        wanted = max(1, min(c.max_runs or runs, budget_s * 1_000_000 // wall))
        first_timed = wanted == 1 or prepare is not None
        if first_timed:
            outcome.add(sample)
        rounds[c.key] = wanted - 1 if first_timed else wanted
        log(f"{c.key}: listed the expected files in {sample.elapsed_us / 1e6:.3f} s; {wanted} timed runs")
    for r in range(runs):
        for i in range(len(contenders)):
            c = contenders[(i + r) % len(contenders)]
            if r >= rounds[c.key]:
                continue
            sample, out_path = run(c)
            spent_us += sample.cpu_us
            check(c, out_path)
            outcomes[c.key].add(sample)
    return outcomes, spent_us
