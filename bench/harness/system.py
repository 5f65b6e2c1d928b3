"""The machine: how busy other programs keep it, what it is, and its page cache."""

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


def wait_for_quiet(limit_s, log):
    """Waits up to limit_s for other programs to leave the CPUs under 20% busy; returns the
    last share seen. Nothing of ours runs meanwhile, so what is busy is someone else."""
    deadline = time.monotonic() + limit_s
    while True:
        busy = busy_percent(3 if limit_s else 1)
        if busy < 20 or time.monotonic() >= deadline:
            return busy
        log(f"other programs keep the CPUs {busy}% busy: waiting (VANTREL_BENCH_IDLE_WAIT)")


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


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]
