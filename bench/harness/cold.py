"""The cold set: whether it can run here, and what comes before each of its runs."""

import subprocess

from . import settings, system, timing

DROP_COMMAND = f"sync; echo 3 > {system.DROP_CACHES}"


def plan(s):
    """The corpora to time cold and the report's sentence on the cold set."""
    if s.cold_mode == "off":
        return [], "skipped: VANTREL_BENCH_COLD=0"
    if not s.cold_corpora:
        return [], (f"skipped: none of its corpora ({', '.join(settings.COLD_CORPORA)}) is among "
                    "VANTREL_BENCH_CORPORA")
    refusal = system.cold_refusal()
    if refusal and s.cold_mode == "chosen":
        raise SystemExit(f"run.sh: VANTREL_BENCH_COLD names corpora to time cold, but {refusal}")
    if refusal:
        return [], f"skipped: {refusal}; run ./dev.sh bench as root to time it"
    return s.cold_corpora, (f"{', '.join(s.cold_corpora)}: the page cache emptied (`{DROP_COMMAND}`) before "
                            "every run of every contender")


def prepare(contender):
    """Empties the page cache, then runs the contender on an empty folder, so that the program
    and its libraries are read back and only the searched tree comes from the disk."""
    system.drop_page_cache()
    subprocess.run(contender.primer, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=timing.environment(contender), check=False)
