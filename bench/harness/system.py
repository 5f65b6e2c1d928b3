"""The machine: how busy other programs keep it, what it is, and its page cache (warmed or emptied)."""

import os
import subprocess
import time


def _cpu_times():
    with open("/proc/stat") as f:
        values = [int(v) for v in f.readline().split()[1:9]]
    idle = values[3] + values[4]  # idle and iowait
    return sum(values), idle


def busy_percent(seconds):
    """The share of all CPUs busy over the next few seconds, from /proc/stat."""
    total0, idle0 = _cpu_times()
    time.sleep(seconds)
    total1, idle1 = _cpu_times()
    total = total1 - total0
    return 0 if total <= 0 else round(100 * (total - (idle1 - idle0)) / total)


class QuietWait:
    """Waits, before each set, up to limit_s for other programs to leave the CPUs under 20%
    busy, and gives the last share seen. Nothing of ours runs meanwhile, so what is busy is
    someone else. Once a whole wait has passed in vain it only looks, until a quiet moment
    shows that waiting may pay again: a machine that stays busy must not cost a wait per set."""

    def __init__(self, limit_s, log):
        self.limit_s = limit_s
        self.log = log
        self.in_vain = False

    def __call__(self):
        deadline = time.monotonic() + (0 if self.in_vain else self.limit_s)
        while True:
            busy = busy_percent(3 if self.limit_s else 1)
            if busy < 20:
                self.in_vain = False
                return busy
            if time.monotonic() >= deadline:
                self.in_vain = self.limit_s > 0
                return busy
            self.log(f"other programs keep the CPUs {busy}% busy: waiting (VANTREL_BENCH_IDLE_WAIT)")


def warm(folder):
    """Reads every file under folder once, so the runs that follow find them in the page cache."""
    buffer = bytearray(1 << 20)
    for parent, _, files in os.walk(folder):
        for name in files:
            try:
                with open(os.path.join(parent, name), "rb", buffering=0) as f:
                    while f.readinto(buffer):
                        pass
            except OSError:
                pass


DROP_CACHES = "/proc/sys/vm/drop_caches"


def cold_refusal():
    """Why the page cache cannot be dropped here, or None when it can."""
    if os.geteuid() != 0:
        return f"not run as root: emptying the page cache ({DROP_CACHES}) needs root"
    if not os.access(DROP_CACHES, os.W_OK):
        return f"{DROP_CACHES} cannot be written here (a container?)"
    return None


def drop_page_cache():
    """Writes dirty pages out, then empties the page cache and the cached folder entries and
    inodes, so that the next search reads every folder and file from the disk."""
    os.sync()
    try:
        with open(DROP_CACHES, "w") as f:
            f.write("3\n")
    except OSError as error:
        raise SystemExit(f"run.sh: could not empty the page cache: {error}")


def first_line(argv):
    try:
        out = subprocess.run(argv, capture_output=True, text=True, check=False)
        return (out.stdout or out.stderr).splitlines()[0].strip()
    except (OSError, IndexError):
        return "?"


def machine():
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem_kb = int(next(line for line in f if line.startswith("MemTotal")).split()[1])
    return f"{model}, {os.cpu_count()} CPUs, {mem_kb / 1048576:.1f} GiB memory, Linux {os.uname().release}"


TICKS = os.sysconf("SC_CLK_TCK")


def _process_ticks(pid):
    """User + system CPU time of one process in clock ticks, or None when it is gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            fields = f.read().rsplit(b")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return None


def _marked_processes(marker):
    """The processes whose environment holds marker (our Wine prefix: the server, its services
    and the window), with their CPU ticks."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if marker not in f.read().split(b"\0"):
                    continue
        except OSError:
            continue
        ticks = _process_ticks(int(name))
        if ticks is not None:
            found[int(name)] = ticks
    return found


class OthersMeter:
    """The share of all CPUs that other programs used while a set was measured: everything
    busy, less the runs' own CPU time (their rusage), our Wine prefix's long-lived processes
    and this runner. Approximate: a helper process Wine starts and ends on its own is counted
    as someone else's."""

    def __init__(self, wine_prefix=None):
        self.marker = f"WINEPREFIX={wine_prefix}".encode() if wine_prefix else None

    def _ours(self):
        ours = _marked_processes(self.marker) if self.marker else {}
        ours[os.getpid()] = _process_ticks(os.getpid())
        return ours

    def start(self):
        self.total, self.idle = _cpu_times()
        self.ours = self._ours()

    def stop(self, runs_cpu_us):
        total, idle = _cpu_times()
        ours = self._ours()
        ours_ticks = sum(ticks - self.ours.get(pid, 0) for pid, ticks in ours.items())
        elapsed = total - self.total
        busy = elapsed - (idle - self.idle)
        others = busy - ours_ticks - runs_cpu_us * TICKS / 1e6
        return 0 if elapsed <= 0 else max(0, min(100, round(100 * others / elapsed)))


class CpusAwake:
    """Asks the kernel to keep idle CPUs polling rather than halted while the benchmark runs
    (a PM QoS request of 0 µs on /dev/cpu_dma_latency, withdrawn when the file is closed). In a
    virtual machine a halted CPU takes tens of microseconds to wake, and Wine pays that on
    nearly every call to its server: measured here, the Win32 probe on the mixed tree ran 3.7
    times faster with the request than without."""

    def __init__(self, wanted):
        self.wanted = wanted
        self.fd = None

    def __enter__(self):
        if self.wanted:
            try:
                self.fd = os.open("/dev/cpu_dma_latency", os.O_WRONLY)
                os.write(self.fd, (0).to_bytes(4, "little", signed=True))
            except OSError as error:
                raise SystemExit(f"run.sh: VANTREL_BENCH_AWAKE=1 needs /dev/cpu_dma_latency (root): {error}")
        return self

    def __exit__(self, *exc):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None
        return False

    def describe(self):
        if self.wanted:
            return "kept polling (VANTREL_BENCH_AWAKE=1: a PM QoS request of 0 µs)"
        return "the kernel's own choice (VANTREL_BENCH_AWAKE=0)"
