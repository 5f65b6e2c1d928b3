"""How each tool is told to look for a needle's bytes, and under which name it is reported.

vantrel-find takes a text needle as its bytes (on Linux PATTERN is the bytes as given: the GBK
bytes for the Chinese needle) and the others in hex. Under Wine the Chinese needle is passed as
text and reaches the program as GBK through code page 936, as typed on a Chinese system. rg and
ugrep need valid UTF-8 for a literal, so the non-ASCII needles go to them as byte escapes with
Unicode off; GNU grep reads them from a file (-f, which also carries zero bytes) with -a, without
which it treats zero bytes as line ends and could never match the hex needle. Several needles at
once go the same ways: to vantrel-find as a text and its forms, or hex after -e each; to rg and
ugrep as one alternation; to grep as a file of one needle a line."""

import dataclasses
import os

from .timing import Contender
from .wine import windows_path

NAMES = {
    "vantrel": "vantrel-find",
    "rg": "rg",
    "grep": "grep",
    "ugrep": "ugrep",
    "memmem": "memmem_find",
    "wine": "vantrel-find.exe (Wine)",
    "window": "Vantrel.exe window (Wine)",
    "probe1": "Win32 probe, 1 thread",
    "probe2": "Win32 probe, 2 threads",
    "walk": "plain walk (Wine)",
    "vantrel-multi": "vantrel-find, five forms",
    "rg-multi": "rg, alternation",
    "grep-multi": "grep -F, one a line",
    "ugrep-multi": "ugrep, alternation",
}

# A Windows command line holds at most 32,767 characters.
WINDOWS_ARGUMENT_LIMIT = 30_000

# vantrel-find's and the window's thread count when none is picked.
DEFAULT_THREADS = 20


def rg_default_threads():
    """The thread count rg picks when not told: one per usable CPU, at most 12."""
    return min(12, len(os.sched_getaffinity(0)))


def threaded_key(base, threads):
    """A contender's key at a thread count: the bare key at the default."""
    return base if threads == DEFAULT_THREADS else f"{base}{threads}"


def _escaped(data, style):
    return "".join((style % b) for b in data)


def vantrel_args(needle):
    if needle.text is not None:
        return [needle.data]
    return ["--hex", needle.hex]


def _rg(needle, folder, threads=()):
    if needle.text is not None and needle.data.isascii():
        return ["rg", "-lF", "-uuu", "-a", *threads, "--", needle.text, folder]
    return _rg_bytes(_escaped(needle.data, "\\x%02x"), folder, threads)


def _rg_bytes(escaped, folder, threads=()):
    """rg given byte escapes (one string, or an alternation of them) with Unicode off."""
    return ["rg", "-l", "-uuu", "-a", *threads, "-e", "(?-u)" + escaped, folder]


def _grep_file(pattern_file, folder, max_runs=0):
    """grep given the needles' bytes one a line; LC_ALL=C: it then compares bytes and need not
    decode UTF-8."""
    return Contender("grep", ["grep", "-rlaF", "-f", pattern_file, folder], env={"LC_ALL": "C"},
                     measure_rss=True, max_runs=max_runs)


def _ugrep_bytes(escaped, folder, max_runs=0):
    # --hidden: ugrep skips dot files by default; -a as rg -a (ugrep searches binary files
    # either way).
    return Contender("ugrep", ["ugrep", "-rlU", "--hidden", "-a", "--", escaped, folder], measure_rss=True,
                     max_runs=max_runs)


def thread_keys(n):
    """The keys of vantrel-find --threads n and rg -j n in the thread-count set."""
    return f"vantrel-t{n}", f"rg-t{n}"


def thread_counts(group):
    """The thread counts a group of the thread-count set timed, in order."""
    return sorted(int(k[len("vantrel-t"):]) for k in group.outcomes if k.startswith("vantrel-t"))


def native(programs, needle, folder, pattern_file, peers=True):
    """vantrel-find and, with peers, rg, grep and ugrep. pattern_file holds the needle's bytes."""
    ascii_text = needle.text is not None and needle.data.isascii()
    out = [Contender("vantrel", [programs.vantrel_find, "--subfolders", *vantrel_args(needle), folder],
                     measure_rss=True)]
    if not peers:
        return out
    out.append(Contender("rg", _rg(needle, folder), measure_rss=True))
    if ascii_text:
        out += [
            # LC_ALL=C: grep then compares bytes and need not decode UTF-8.
            Contender("grep", ["grep", "-rlF", "--", needle.text, folder], env={"LC_ALL": "C"}, measure_rss=True),
            # --hidden and -a as for the bytes (_ugrep_bytes).
            Contender("ugrep", ["ugrep", "-rlF", "--hidden", "-a", "--", needle.text, folder], measure_rss=True),
        ]
    else:
        out += [_grep_file(pattern_file, folder), _ugrep_bytes(_escaped(needle.data, "\\x%02x"), folder)]
    return out


def multi_args(needle_set):
    """vantrel-find's arguments for a set: the text and the forms, or each needle in hex."""
    if needle_set.text is not None:
        return ["--encoding", needle_set.encoding, needle_set.text]
    return ["--hex"] + [item for _, data in needle_set.needles for item in ("-e", data.hex().upper())]


def multi(programs, needle_set, folder, pattern_file, peers=True):
    """vantrel-find given the set's needles and, with peers, rg and ugrep given each distinct
    byte string once as an alternation of byte escapes with Unicode off, and grep given them
    one a line in pattern_file. Keys: the single needle's with -multi. grep and ugrep, the
    slowest at this by far and no yardstick, are timed once: their first run."""
    out = [Contender("vantrel-multi", [programs.vantrel_find, "--subfolders", *multi_args(needle_set), folder],
                     measure_rss=True)]
    if not peers:
        return out
    alternation = "|".join(_escaped(data, "\\x%02x") for data in needle_set.distinct)
    out.append(Contender("rg-multi", _rg_bytes(alternation, folder), measure_rss=True))
    if not any(b"\n" in data for data in needle_set.distinct):
        out.append(dataclasses.replace(_grep_file(pattern_file, folder, max_runs=1), key="grep-multi"))
    out.append(dataclasses.replace(_ugrep_bytes(alternation, folder, max_runs=1), key="ugrep-multi"))
    return out


def threaded(programs, needle, folder, counts):
    """vantrel-find --threads N against rg -j N, for each N: keys vantrel-tN and rg-tN."""
    out = []
    for n in counts:
        mine, theirs = thread_keys(n)
        out += [Contender(mine, [programs.vantrel_find, "--subfolders", "--threads", str(n),
                                 *vantrel_args(needle), folder]),
                Contender(theirs, _rg(needle, folder, ["-j", str(n)]))]
    return out


def cold(programs, needle, folder, pattern_file, empty, peers):
    """vantrel-find, rg (always: the yardstick) and the peers named, as in the warm set, each with
    its primer: the same command on the empty folder. Their memory is the warm set's to report."""
    chosen = [c for c in native(programs, needle, folder, pattern_file) if c.key in ("vantrel", "rg", *peers)]
    return [dataclasses.replace(c, measure_rss=False, primer=[*c.argv[:-1], empty]) for c in chosen]


def memmem(programs, folder, pattern_file):
    return Contender("memmem", [programs.memmem_find, pattern_file, folder], measure_rss=True)


def wine_find(session, programs, needle, folder, threads=DEFAULT_THREADS):
    """vantrel-find.exe, or None when the needle does not fit on a Windows command line."""
    pattern = [needle.text] if needle.text is not None else ["--hex", needle.hex]
    if len(pattern[-1]) > WINDOWS_ARGUMENT_LIMIT:
        return None
    choice = [] if threads == DEFAULT_THREADS else ["--threads", str(threads)]
    return Contender(threaded_key("wine", threads), session.argv(programs.vantrel_find_exe, "--subfolders", *choice,
                                                                  *pattern, windows_path(folder)), under_wine=True)


def window(session, programs, needle, folder, expected_count, threads=DEFAULT_THREADS):
    """The window with `threads` picked in its thread list: every search picks its own, since
    the window keeps the last one picked."""
    pattern = ["--hex", needle.hex] if needle.text is None else [needle.text]
    return Contender(threaded_key("window", threads),
                     session.argv(programs.window_timer, "search", "--threads", str(threads), *pattern[:-1],
                                  windows_path(folder), pattern[-1]),
                     inner_time=True, ok_status=(0,), expect_stats={"count": expected_count}, under_wine=True)


def probes(session, programs, needle, folder, files):
    return [Contender(f"probe{n}", session.argv(programs.win_probe, "scan", "--threads", str(n), needle.hex,
                                                 windows_path(folder)),
                      inner_time=True, ok_status=(0,), expect_stats={"files": files}, under_wine=True) for n in (1, 2)]


def walk(session, programs, folder, files, folders):
    return Contender("walk", session.argv(programs.win_probe, "walk", windows_path(folder)), inner_time=True,
                     ok_status=(0,), expect_stats={"files": files, "folders": folders}, under_wine=True)
