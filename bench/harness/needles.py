"""The byte sequences the benchmark looks for, shared by the corpus generator and the runner.

Each needle is border-free (no proper prefix is also a suffix), so its occurrences never
overlap and a file's count is exact; none holds a newline, which the line-based peers could
not match across. The single byte is 0xFF, which UTF-8 text never holds and which the
random-byte files leave out, so it is as rare there as the others."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Needle:
    kind: str  # its name in file names and the VANTREL_BENCH_NEEDLES list
    label: str  # its name in the report
    data: bytes
    text: str | None = None  # the text a person would type, for the needles given as text

    @property
    def hex(self):
        return self.data.hex().upper()


ASCII = Needle("ascii", 'ASCII "vantrel_Qz79"', b"vantrel_Qz79", "vantrel_Qz79")
GBK = Needle("gbk", '"文件内容" as GBK', "文件内容".encode("gbk"), "文件内容")
HEX = Needle("hex", "hex 00005A8100003CE7", bytes.fromhex("00005A8100003CE7"))
BYTE = Needle("byte", "one byte FF", b"\xff")

KINDS = {n.kind: n for n in (ASCII, GBK, HEX, BYTE)}


def adversarial(case):
    """The needle of an adversarial case: "zeros-L" is L zero bytes, "ab-L" is ab repeated L
    times and then c. The generator surrounds each with near misses."""
    shape, _, count = case.partition("-")
    n = int(count)
    if shape == "zeros":
        return Needle(case, f"hex 00 × {n:,}", b"\0" * n)
    if shape == "ab":
        text = "ab" * n + "c"
        return Needle(case, f"ab × {n:,} + c", text.encode("ascii"), text)
    raise ValueError(f"unknown adversarial case '{case}' (zeros-L or ab-L)")


def is_border_free(data):
    return not any(data[:k] == data[-k:] for k in range(1, len(data)))
