#!/usr/bin/env python3
"""Seeded benchmark corpora for vantrel-find and its peers.

    make_corpus.py [--seed N] [--only small,large,...] [--SIZE-OPTION N ...] OUTDIR

Writes, under OUTDIR (the needles are those of harness/needles.py):
  small/        50,000 files of 1 to 16 KiB in a 4-level tree, 2% holding the ASCII needle
  large/        7 text-like files of 256 MiB
  random/       8 files of 256 MiB of random bytes (0xFF left out, see needles.py)
                In both, each of the four needles lies in three files (at the very end,
                within the last MiB, across a 256 KiB chunk boundary) and in no other.
  mixed/        sizes from 0 bytes to tens of MiB, many folders, binary-looking and hidden files
  binary/       a binary-heavy mix: executables, compressed archives, media, disk images
                with zero runs, some text; the ASCII and the hex needle each in 3% of the files
  folders/      a tree of 100,000 folders, ten to a folder, a small file in every 20th
  adversarial/  one folder per case (zeros-L, ab-L): miss.bin, 64 MiB of near misses of the
                case's needle, and hit.bin, 1 MiB of them ending with the needle
  <name>.<needle>.expected  the files holding that needle, relative to the set's root,
                            '/'-separated, sorted
  <name>.stamp  the parameters it was made with and the search sets (JSON); a corpus whose
                stamp matches is kept

Every file holds each needle exactly as often as planned (zero or once): the generator checks it.
Same seed, same parameters, same Python minor version: the same bytes.
"""

import argparse
import hashlib
import json
import math
import os
import random
import shutil
import sys
import zlib

from harness import needles as nd

KIB = 1024
MIB = 1024 * KIB

DEFAULTS = {
    "seed": 20240611,
    "small_files": 50_000,
    "small_fraction": 0.02,
    "large_files": 7,
    "large_size_mib": 256,
    "random_files": 8,
    "random_size_mib": 256,
    "mixed_files": 8_000,
    "mixed_fraction": 0.03,
    "mixed_big": 10,
    "binary_files": 3_000,
    "binary_fraction": 0.03,
    "binary_big": 8,
    "folders": 100_000,
    "adversarial_mib": 64,
    "adversarial_lengths": "250,4000,30000",
}

CHUNK = 256 * KIB  # the engine's default read size: where a chunk boundary falls

# Random-byte files leave out the single-byte needle; its value is replaced by one no
# needle holds (DEL), so the other bytes keep their uniform share.
NO_FF = bytes.maketrans(b"\xff", b"\x7f")


# ------------------------------------------------------------------ content ----

def pool_text(rng, size):
    """Text-like bytes (log lines and prose, some UTF-8 Chinese) to cut files from.

    Realistic byte frequencies matter: a searcher that skips on a rare byte of the needle
    would look unfairly fast on random bytes or on text lacking the needle's letters."""
    consonants = "bcdfghjklmnpqrstvwxyz"
    vowels = "aeiou"

    def word():
        return "".join(rng.choice(consonants) + rng.choice(vowels) for _ in range(rng.randint(1, 4)))

    vocab = [word() for _ in range(3000)]
    vocab += [w.capitalize() for w in vocab[:600]]
    vocab += ["_".join(rng.sample(vocab[:3000], 2)) for _ in range(300)]  # identifiers
    vocab += ["数据", "文件", "查找", "结果", "错误", "线程", "目录", "内容"]
    levels = ["INFO", "WARN", "DEBUG", "ERROR", "TRACE"]
    lines = []
    total = 0
    while total < size:
        r = rng.random()
        if r < 0.15:
            line = "    %s %s = %s(%s, %d);" % (
                rng.choice(["int", "auto", "char*", "size_t", "var", "let"]), rng.choice(vocab),
                rng.choice(vocab), rng.choice(vocab), rng.randint(0, 4096))
        elif r < 0.6:
            line = "2024-%02d-%02d %02d:%02d:%02d.%03d %s [%s-%d] %s id=%08x n=%d" % (
                rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23), rng.randint(0, 59),
                rng.randint(0, 59), rng.randint(0, 999), rng.choice(levels), rng.choice(vocab),
                rng.randint(0, 31), " ".join(rng.choices(vocab, k=rng.randint(3, 12))),
                rng.getrandbits(32), rng.randint(0, 99999))
        else:
            words = rng.choices(vocab, k=rng.randint(4, 20))
            words[0] = words[0].capitalize()
            line = " ".join(words) + rng.choice([".", ".", ",", ";", "?", ":"])
        data = (line + "\n").encode("utf-8")
        lines.append(data)
        total += len(data)
    return b"".join(lines)[:size]


class Pool:
    """A cyclic stream of text-like bytes that holds none of the needles, even across its wrap."""

    def __init__(self, rng, needles, size=8 * MIB):
        data = bytearray(pool_text(rng, size))
        # Break every occurrence, including one formed across the wrap; retry in the unlikely
        # event that a change forms a new one.
        longest = max(len(n) for n in needles)
        while True:
            wrapped = bytes(data) + bytes(data[: longest - 1])
            hits = [(wrapped.find(n), n) for n in needles]
            hits = [(at, n) for at, n in hits if at >= 0]
            if not hits:
                break
            at, n = hits[0]
            data[(at + len(n) - 1) % len(data)] = ord(" ")
        self.data = bytes(data)

    def slice(self, offset, length):
        out = bytearray()
        offset %= len(self.data)
        while length > 0:
            piece = self.data[offset: offset + length]
            out += piece
            length -= len(piece)
            offset = 0
        return bytes(out)


def scrubbed(data, needle):
    """data without the needle. Zeros cannot form a new occurrence (the needle holds none),
    and a border-free needle's occurrences do not overlap, so one pass is enough."""
    return data.replace(needle, b"\0" * len(needle))


def scrubbed_all(data, needles):
    """data without any of the needles, which may hold zeros: each occurrence is overwritten
    with a filler byte that needle lacks, until none is left."""
    while True:
        found = [n for n in needles if n in data]
        if not found:
            return data
        for n in found:
            filler = next(bytes([b]) for b in b"\x01\x02\x20" if b not in n)
            data = data.replace(n, filler * len(n))


def with_needle(data, needle, at):
    return data[:at] + needle + data[at + len(needle):]


def binary_bytes(rng, needle, length):
    """Bytes that look like an executable or image: a header, random runs and zero runs."""
    header = rng.choice([b"MZ\x90\x00\x03\x00\x00\x00", b"\x7fELF\x02\x01\x01\x00",
                         b"\x89PNG\r\n\x1a\n", b"PK\x03\x04\x14\x00\x00\x00"])
    parts = [header]
    size = len(header)
    while size < length:
        n = min(length - size, rng.randint(16, 4096))
        parts.append(b"\0" * n if rng.random() < 0.25 else rng.randbytes(n))
        size += n
    return scrubbed(b"".join(parts)[:length], needle)


# Machine code's byte frequencies, roughly: zeros and a few opcodes and prefixes far more
# common than the rest. Applied to uniform random bytes with bytes.translate.
def _code_table():
    weights = {0x00: 40, 0xFF: 10, 0x48: 8, 0x8B: 8, 0x89: 7, 0xE8: 5, 0x0F: 5, 0x83: 5,
               0x24: 4, 0x44: 4, 0x4C: 3, 0xC3: 3, 0x01: 3, 0x85: 3, 0x74: 3, 0x75: 3}
    table = []
    for value, weight in weights.items():
        table += [value] * weight
    rest = [b for b in range(256) if b not in weights]
    while len(table) < 256:
        table.append(rest[len(table) % len(rest)])
    return bytes(table[:256])


CODE_TABLE = _code_table()


def executable_bytes(rng, pool, length):
    """A PE-like image: headers, then sections of code-like bytes, NUL-separated strings and
    import names, each padded with zeros to a 512-byte boundary."""
    out = bytearray(b"MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xff\xff\x00\x00")
    out += bytes(0x80 - len(out)) + b"PE\0\0" + rng.randbytes(244)
    out += bytes(0x400 - len(out))
    while len(out) < length:
        r = rng.random()
        n = log_uniform(rng, 512, 256 * KIB)
        if r < 0.6:
            out += rng.randbytes(n).translate(CODE_TABLE)
        elif r < 0.85:
            out += pool.slice(rng.getrandbits(32), n).translate(bytes.maketrans(b"\n ", b"\0\0"))
        else:
            out += bytes(n)
        out += bytes(-len(out) % 512)
    return bytes(out[:length])


def archive_bytes(rng, pool, length):
    """A compressed archive: a header, then deflated text, which looks random."""
    out = bytearray(rng.choice([b"PK\x03\x04\x14\x00\x08\x00\x08\x00", b"\x1f\x8b\x08\x00\x00\x00\x00\x00",
                                b"7z\xbc\xaf\x27\x1c\x00\x04"]))
    while len(out) < length:
        out += zlib.compress(pool.slice(rng.getrandbits(32), min(4 * (length - len(out)) + 64, 4 * MIB)), 1)
    return bytes(out[:length])


def media_bytes(rng, length):
    header = rng.choice([b"\xff\xd8\xff\xe0\x00\x10JFIF\x00", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR",
                         b"\x00\x00\x00\x20ftypisom", b"ID3\x04\x00\x00\x00\x00\x00\x00"])
    return (header + rng.randbytes(length))[:length]


def disk_image_bytes(rng, pool, length):
    """A disk image or database file: blocks of zeros, random bytes and text."""
    out = bytearray()
    while len(out) < length:
        n = log_uniform(rng, 512, 1 * MIB)
        r = rng.random()
        if r < 0.5:
            out += bytes(n)
        elif r < 0.75:
            out += rng.randbytes(n)
        else:
            out += pool.slice(rng.getrandbits(32), n)
    return bytes(out[:length])


# ------------------------------------------------------------------ writing ----

class Corpus:
    """Files written under root, each checked to hold each needle as often as planned."""

    def __init__(self, root, needles):
        self.root = root
        self.needles = needles  # kind -> bytes
        self.files = 0
        self.bytes = 0
        self.folders = 0
        self.matches = {kind: [] for kind in needles}

    def _check(self, relative, counts, holds):
        for kind, count in counts.items():
            if count != (1 if kind in holds else 0):
                raise SystemExit(f"make_corpus: {relative} holds the {kind} needle {count} times "
                                 f"(planned {int(kind in holds)})")

    def write(self, relative, data, holds=()):
        self._check(relative, {k: data.count(n) for k, n in self.needles.items()}, holds)
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self._count(relative, len(data), holds)

    def write_stream(self, relative, source, length, placed):
        """A long file made by source(position, length) in pieces, each needle of placed
        (kind -> offset) written at its offset; the counts are taken across piece joins, so
        they are exact for the whole file."""
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        keep = max(len(n) for n in self.needles.values()) - 1
        counts = dict.fromkeys(self.needles, 0)
        tail = b""
        position = 0
        with open(path, "wb") as f:
            while position < length:
                piece = source(position, min(8 * MIB, length - position))
                for kind, at in placed.items():
                    needle = self.needles[kind]
                    if at < position + len(piece) and at + len(needle) > position:
                        lo = max(at, position)
                        hi = min(at + len(needle), position + len(piece))
                        piece = (piece[: lo - position] + needle[lo - at: hi - at] + piece[hi - position:])
                joined = tail + piece
                for kind, needle in self.needles.items():
                    # Only occurrences that end in this piece: the tail's own were counted.
                    counts[kind] += joined.count(needle) - tail.count(needle)
                tail = joined[-keep:] if keep else b""
                f.write(piece)
                position += len(piece)
        self._check(relative, counts, placed.keys())
        self._count(relative, length, placed.keys())

    def folder(self, relative):
        os.makedirs(os.path.join(self.root, relative), exist_ok=True)
        self.folders += 1

    def _count(self, relative, size, holds):
        self.files += 1
        self.bytes += size
        for kind in holds:
            self.matches[kind].append(relative.replace(os.sep, "/"))


def log_uniform(rng, lo, hi):
    return int(math.exp(rng.uniform(math.log(lo), math.log(hi))))


def make_small(corpus, rng, pool, p):
    # 5 x 5 x 5 x 8 = 1,000 leaf folders, four levels deep, the files spread over the leaves.
    leaves = [f"a{a}/b{b}/c{c}/d{d}" for a in range(5) for b in range(5) for c in range(5) for d in range(8)]
    needle = corpus.needles["ascii"]
    n = p["small_files"]
    holders = set(rng.sample(range(n), round(n * p["small_fraction"])))
    for i in range(n):
        size = rng.randint(1 * KIB, 16 * KIB)
        data = pool.slice(rng.getrandbits(32), size)
        holds = i in holders
        if holds:
            data = with_needle(data, needle, rng.randint(0, size - len(needle)))
        ext = rng.choice([".txt", ".log", ".c", ".md", ".csv"])
        corpus.write(f"{leaves[i % len(leaves)]}/f{i:05d}{ext}", data, {"ascii"} if holds else ())


def large_placements(rng, kinds, n_files, size, needles):
    """Where each needle goes in a set of large files: the i-th needle at the very end of file
    i, within the last MiB of file i + 2 and across a chunk boundary of file i + 4, so that a
    search reads nearly every byte whatever it looks for. The regions never overlap."""
    if size < 2 * MIB or n_files < 6 or len(kinds) > 4:
        raise SystemExit("make_corpus: large files need at least 2 MiB each and 6 files")
    placed = [dict() for _ in range(n_files)]
    for i, kind in enumerate(kinds):
        n = len(needles[kind])
        placed[i % n_files][kind] = size - n
        placed[(i + 2) % n_files][kind] = size - 40 * KIB * (i + 1) - rng.randint(0, 32 * KIB)
        boundary = (size // CHUNK - 1 - i) * CHUNK
        placed[(i + 4) % n_files][kind] = boundary - max(1, n // 2)
    return placed


def make_large(corpus, rng, pool, p):
    size = p["large_size_mib"] * MIB
    kinds = list(corpus.needles)
    for i, placed in enumerate(large_placements(rng, kinds, p["large_files"], size, corpus.needles)):
        offset = rng.getrandbits(32)
        corpus.write_stream(f"text-{i}.dat", lambda at, n, o=offset: pool.slice(o + at, n), size, placed)


def make_random(corpus, rng, pool, p):
    size = p["random_size_mib"] * MIB
    kinds = list(corpus.needles)
    for i, placed in enumerate(large_placements(rng, kinds, p["random_files"], size, corpus.needles)):
        stream = random.Random(rng.getrandbits(64))
        corpus.write_stream(f"random-{i}.bin", lambda at, n, s=stream: s.randbytes(n).translate(NO_FF),
                            size, placed)


def random_folders(rng, words, count):
    """A tree of varied depth; a few hidden folders, as in real home and project folders."""
    folders = [""]
    for i in range(count):
        parent = rng.choice(folders)
        if parent.count("/") >= 7:
            parent = ""
        name = rng.choice(words) + (str(i) if rng.random() < 0.7 else "-" + str(i))
        if rng.random() < 0.04:
            name = "." + name
        folders.append(f"{parent}/{name}" if parent else name)
    return folders


def needle_offset(rng, size, n):
    """Where a small file holds a needle: at the start, at the end, across a chunk boundary or
    anywhere."""
    where = rng.random()
    if where < 0.15:
        return 0
    if where < 0.3:
        return size - n
    if where < 0.45 and size > CHUNK + n:
        boundary = CHUNK * rng.randint(1, size // CHUNK)
        return min(boundary - rng.randint(1, max(1, n - 1)), size - n)
    return rng.randint(0, size - n)


WORDS = ["src", "docs", "build", "assets", "lib", "test", "data", "logs", "include", "tools",
         "old", "backup", "reports", "2023", "2024", "images", "vendor", "cache", "tmp", "notes"]


def make_mixed(corpus, rng, pool, p):
    needle = corpus.needles["ascii"]
    folders = random_folders(rng, WORDS, 400)

    # Ignore files that would hide most of the tree from a tool that honoured them.
    for name in (".gitignore", ".ignore", ".rgignore"):
        corpus.write(name, b"*\n!*/\n")

    n = p["mixed_files"]
    holders = set(rng.sample(range(n), round(n * p["mixed_fraction"])))
    text_ext = [".txt", ".log", ".cpp", ".h", ".py", ".md", ".json", ".xml", ".csv", ".html"]
    bin_ext = [".bin", ".dll", ".exe", ".png", ".zip", ".o"]
    for i in range(n + p["mixed_big"]):
        big = i >= n
        r = rng.random()
        if big:
            size = log_uniform(rng, 4 * MIB, 40 * MIB)
        elif r < 0.03:
            size = 0
        elif r < 0.94:
            size = log_uniform(rng, 1, 64 * KIB)
        else:
            size = log_uniform(rng, 64 * KIB, 2 * MIB)
        binary = rng.random() < (0.3 if big else 0.03)
        holds = (i in holders) or (big and i % 3 == 0)
        holds = holds and size >= len(needle)
        folder = rng.choice(folders)
        stem = f"{rng.choice(WORDS)}_{i:05d}"
        if rng.random() < 0.05:
            stem = "." + stem
        elif rng.random() < 0.03:
            stem = stem.replace("_", " copy ", 1)
        name = stem + rng.choice(bin_ext if binary else text_ext)
        relative = f"{folder}/{name}" if folder else name

        at = needle_offset(rng, size, len(needle)) if holds else None
        placed = {"ascii": at} if holds else {}
        if binary:
            data = binary_bytes(rng, needle, size)
            if at is not None:
                data = with_needle(data, needle, at)
            corpus.write(relative, data, placed.keys())
        elif big:
            corpus.write_stream(relative, lambda pos, k, o=rng.getrandbits(32): pool.slice(o + pos, k), size, placed)
        else:
            data = pool.slice(rng.getrandbits(32), size)
            if at is not None:
                data = with_needle(data, needle, at)
            corpus.write(relative, data, placed.keys())


def make_binary(corpus, rng, pool, p):
    folders = random_folders(rng, WORDS + ["bin", "dist", "packages", "media", "images", "vm"], 300)
    kinds = list(corpus.needles)
    n = p["binary_files"]
    holders = {kind: set(rng.sample(range(n), round(n * p["binary_fraction"]))) for kind in kinds}
    makers = [  # share, extensions, content
        (0.30, [".exe", ".dll", ".so", ".o", ".sys"], lambda size: executable_bytes(rng, pool, size)),
        (0.25, [".zip", ".gz", ".7z", ".jar", ".docx"], lambda size: archive_bytes(rng, pool, size)),
        (0.20, [".jpg", ".png", ".mp4", ".mp3"], lambda size: media_bytes(rng, size)),
        (0.15, [".img", ".vhd", ".db", ".dat"], lambda size: disk_image_bytes(rng, pool, size)),
        (0.10, [".txt", ".xml", ".json", ".log"], lambda size: pool.slice(rng.getrandbits(32), size)),
    ]
    for i in range(n + p["binary_big"]):
        big = i >= n
        size = log_uniform(rng, 8 * MIB, 40 * MIB) if big else log_uniform(rng, 256, 1 * MIB)
        _, extensions, content = rng.choices(makers, weights=[m[0] for m in makers])[0]
        data = scrubbed_all(content(size), list(corpus.needles.values()))
        holds = [k for k in kinds if (i in holders[k] or (big and i % 4 == kinds.index(k)))
                 and size >= 2 * len(corpus.needles[k])]
        # Two needles in one file go to the two halves, so they cannot overlap.
        for j, kind in enumerate(holds):
            needle = corpus.needles[kind]
            half = size // len(holds)
            data = with_needle(data, needle, j * half + needle_offset(rng, half, len(needle)))
        folder = rng.choice(folders)
        name = f"{rng.choice(WORDS)}_{i:05d}{rng.choice(extensions)}"
        corpus.write(f"{folder}/{name}" if folder else name, data, holds)


def make_folders(corpus, rng, pool, p):
    """Folders ten to a parent, breadth first, up to the wanted count; a small file in every
    20th, some holding the needle."""
    needle = corpus.needles["ascii"]
    queue = [""]
    made = 0
    head = 0
    while made < p["folders"]:
        parent = queue[head]
        head += 1
        for k in range(10):
            if made == p["folders"]:
                break
            relative = f"{parent}/d{k}" if parent else f"d{k}"
            corpus.folder(relative)
            queue.append(relative)
            if made % 20 == 0:
                size = rng.randint(KIB, 4 * KIB)
                data = pool.slice(rng.getrandbits(32), size)
                holds = rng.random() < 0.05
                if holds:
                    data = with_needle(data, needle, rng.randint(0, size - len(needle)))
                corpus.write(f"{relative}/note{made:06d}.txt", data, {"ascii"} if holds else ())
            made += 1


def adversarial_cases(p):
    lengths = [int(x) for x in p["adversarial_lengths"].split(",") if x]
    return [f"{shape}-{n}" for shape in ("zeros", "ab") for n in lengths]


def make_adversarial_case(corpus, case, p):
    """Near misses of the case's needle: zero runs one byte short of it, or abab... without
    the c. miss.bin holds none; hit.bin ends with the needle."""
    needle = corpus.needles[case]
    if case.startswith("zeros"):
        unit = b"\0" * (len(needle) - 1) + b"\x01"
    else:
        unit = b"ab"
    size = p["adversarial_mib"] * MIB
    # Whole units for the hit file, so the needle forms exactly once, at its end.
    units_per_mib = MIB // len(unit)
    miss = (unit * (size // len(unit) + 1))[:size]
    # A cut zero run is shorter than the needle; abab... never holds the c.
    corpus.write("miss.bin", miss)
    corpus.write("hit.bin", unit * units_per_mib + needle, {case})


MAKERS = {"small": make_small, "large": make_large, "random": make_random, "mixed": make_mixed,
          "binary": make_binary, "folders": make_folders, "adversarial": None}
PARAMS = {
    "small": ["small_files", "small_fraction"],
    "large": ["large_files", "large_size_mib"],
    "random": ["random_files", "random_size_mib"],
    "mixed": ["mixed_files", "mixed_fraction", "mixed_big"],
    "binary": ["binary_files", "binary_fraction", "binary_big"],
    "folders": ["folders"],
    "adversarial": ["adversarial_mib", "adversarial_lengths"],
}
# The needles each corpus is searched for.
NEEDLES = {
    "small": ["ascii"],
    "large": ["ascii", "gbk", "hex", "byte"],
    "random": ["ascii", "gbk", "hex", "byte"],
    "mixed": ["ascii"],
    "binary": ["ascii", "hex"],
    "folders": ["ascii"],
}


# ---------------------------------------------------------------------- main ----

def generator_hash():
    digest = hashlib.sha256()
    for path in (os.path.abspath(__file__), nd.__file__):
        with open(path, "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()[:16]


def write_expected(outdir, name, kind, matches):
    with open(os.path.join(outdir, f"{name}.{kind}.expected"), "w") as f:
        f.writelines(m + "\n" for m in sorted(matches))


def generate(outdir, name, p):
    """Makes one corpus; returns its search sets: which root is searched for which needle."""
    rng = random.Random(f"{p['seed']}/{name}")
    if name == "adversarial":
        sets = []
        for case in adversarial_cases(p):
            corpus = Corpus(os.path.join(outdir, name, case), {case: nd.adversarial(case).data})
            make_adversarial_case(corpus, case, p)
            write_expected(outdir, name, case, corpus.matches[case])
            sets.append({"needle": case, "root": f"{name}/{case}", "files": corpus.files,
                         "folders": 0, "bytes": corpus.bytes, "matches": len(corpus.matches[case])})
        return sets
    kinds = NEEDLES[name]
    # The pool avoids every needle, so that it is the same whichever corpus is made.
    pool = Pool(random.Random(f"{p['seed']}/pool"), [n.data for n in nd.KINDS.values()])
    corpus = Corpus(os.path.join(outdir, name), {k: nd.KINDS[k].data for k in kinds})
    MAKERS[name](corpus, rng, pool, p)
    sets = []
    for kind in kinds:
        write_expected(outdir, name, kind, corpus.matches[kind])
        sets.append({"needle": kind, "root": name, "files": corpus.files, "folders": corpus.folders,
                     "bytes": corpus.bytes, "matches": len(corpus.matches[kind])})
    return sets


def main():
    parser = argparse.ArgumentParser(description="Seeded benchmark corpora for vantrel-find.")
    parser.add_argument("outdir")
    parser.add_argument("--only", default=",".join(MAKERS), help="comma-separated corpus names")
    for key, value in DEFAULTS.items():
        parser.add_argument("--" + key.replace("_", "-"), type=type(value), default=value)
    args = parser.parse_args()
    p = {key: getattr(args, key) for key in DEFAULTS}
    for n in nd.KINDS.values():
        if not nd.is_border_free(n.data) or b"\n" in n.data:
            raise SystemExit(f"make_corpus: the {n.kind} needle must be border-free and hold no newline")

    os.makedirs(args.outdir, exist_ok=True)
    names = [n for n in args.only.split(",") if n]
    for name in names:
        if name not in MAKERS:
            raise SystemExit(f"make_corpus: unknown corpus '{name}' ({', '.join(MAKERS)})")
    for name in names:
        stamp_path = os.path.join(args.outdir, name + ".stamp")
        wanted = {
            "corpus": name,
            "seed": p["seed"],
            "params": {k: p[k] for k in PARAMS[name]},
            "generator": generator_hash(),
            "python": "%d.%d" % sys.version_info[:2],
        }
        root = os.path.join(args.outdir, name)
        try:
            with open(stamp_path) as f:
                if json.load(f)["made_with"] == wanted and os.path.isdir(root):
                    print(f"{name}: up to date ({root})")
                    continue
        except (OSError, ValueError, KeyError):
            pass
        # The stamp goes last: an interrupted run leaves no stamp and is redone from scratch.
        if os.path.exists(stamp_path):
            os.remove(stamp_path)
        shutil.rmtree(root, ignore_errors=True)
        print(f"{name}: generating in {root} ...", flush=True)
        sets = generate(args.outdir, name, p)
        with open(stamp_path, "w") as f:
            json.dump({"made_with": wanted, "sets": sets}, f, indent=1)
            f.write("\n")
        for s in sets:
            print(f"{name}: {s['root']}: {s['files']} files, {s['bytes'] / MIB:.1f} MiB, "
                  f"{s['matches']} hold the {s['needle']} needle", flush=True)


if __name__ == "__main__":
    main()
