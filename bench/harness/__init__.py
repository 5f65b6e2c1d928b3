"""The benchmark's runner: bench/run.sh starts harness.main."""
