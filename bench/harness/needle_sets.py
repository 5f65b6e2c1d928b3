"""Several needles searched at once, and which files of a corpus hold any of them.

A set's listing is not the generator's: the harness reads the corpus files and finds each
needle's bytes itself, and keeps the list beside the corpus, keyed by the corpus's stamp (its
seed and parameters) and the needles. Kept apart from needles.py, whose bytes are part of the
corpora's stamps: a new set must not make every corpus again."""

import hashlib
import json
import os
from dataclasses import dataclass

from .needles import Needle


@dataclass(frozen=True)
class NeedleSet:
    """needles: (name, bytes) in the order vantrel-find is given them; equal bytes may recur."""
    kind: str  # its name in file names
    label: str  # its name in the report
    needles: tuple
    text: str | None = None  # a text in several forms: the text vantrel-find is given
    encoding: str = ""  # and its --encoding

    @property
    def distinct(self):
        """Each byte string once, in order: what a peer is given."""
        return list(dict.fromkeys(data for _, data in self.needles))


# vantrel-find's forms of a text, as Python names their encodings. Outside Windows `ansi` is
# code page 936, which the engine models there, so it is GBK's bytes once more.
FORMS = (("ansi", "gbk"), ("gbk", "gbk"), ("utf-8", "utf-8"), ("utf-16le", "utf-16-le"), ("utf-16be", "utf-16-be"))


def in_every_form(needle: Needle):
    """A text needle in each form `--encoding all` searches."""
    return NeedleSet(f"{needle.kind}-forms", f'"{needle.text}" in all {len(FORMS)} forms',
                     tuple((form, needle.text.encode(codec)) for form, codec in FORMS), needle.text, "all")


def with_near_misses(needle: Needle):
    """An adversarial needle and two of its length that its data nearly holds: its last byte
    changed, and its first, to 02, which no case's data holds. Every position of the data then
    starts a long partial match of one of the three, or ends a long suffix of one."""
    return NeedleSet(f"{needle.kind}-three", f"{needle.label} and 2 near misses",
                     (("the case's", needle.data), ("last byte 02", needle.data[:-1] + b"\x02"),
                      ("first byte 02", b"\x02" + needle.data[1:])))


READ_SIZE = 16 << 20


def _holds_any(path, needles):
    longest = max(len(n) for n in needles)
    with open(path, "rb", buffering=0) as f:
        tail = b""
        while True:
            piece = f.read(READ_SIZE)
            if not piece:
                return False
            window = tail + piece
            if any(n in window for n in needles):
                return True
            tail = window[-(longest - 1):] if longest > 1 else b""


def _search(root, needles):
    found = []
    for parent, folders, files in os.walk(root):
        folders.sort()
        for name in files:
            path = os.path.join(parent, name)
            if os.path.isfile(path) and _holds_any(path, needles):
                found.append(os.fsencode(os.path.relpath(path, root)).replace(os.sep.encode(), b"/"))
    return sorted(found)


def read_expected(corpus_dir, corpus, kind):
    """The files listed in the corpus's list of those holding the needles of `kind`."""
    with open(os.path.join(corpus_dir, f"{corpus}.{kind}.expected"), "rb") as f:
        return sorted(line for line in f.read().split(b"\n") if line)


def holders(corpus_dir, corpus, root, needle_set, log):
    """The files below root (relative, '/'-separated, sorted as bytes) that hold any of the
    set's needles: read from the files once, then from the list kept in corpus_dir while the
    corpus's stamp and the needles stay the same."""
    with open(os.path.join(corpus_dir, corpus + ".stamp")) as f:
        made_with = json.load(f)["made_with"]
    key = hashlib.sha256(json.dumps([made_with, os.path.relpath(root, corpus_dir),
                                     [n.hex() for n in needle_set.distinct]], sort_keys=True).encode()).hexdigest()
    listing = os.path.join(corpus_dir, f"{corpus}.{needle_set.kind}.expected")
    try:
        with open(listing + ".key") as f:
            if f.read().strip() == key:
                return read_expected(corpus_dir, corpus, needle_set.kind)
    except OSError:
        pass
    log(f"{corpus}: finding the files that hold any of {needle_set.label} (kept for later runs)")
    found = _search(root, needle_set.distinct)
    # The key goes last: a list cut short by an interruption is made again.
    if os.path.exists(listing + ".key"):
        os.remove(listing + ".key")
    with open(listing, "wb") as f:
        f.writelines(path + b"\n" for path in found)
    with open(listing + ".key", "w") as f:
        f.write(key + "\n")
    return found
