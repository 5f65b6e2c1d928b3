"""The programs measured (Release builds of the working tree or of an older commit) and the
benchmark's own yardsticks (always from the working tree, bench/tools)."""

import os
import shutil
import subprocess
from dataclasses import dataclass


@dataclass
class Programs:
    source: str  # for the report
    vantrel_find: str
    vantrel_find_exe: str = ""
    vantrel_exe: str = ""
    memmem_find: str = ""
    win_probe: str = ""
    window_timer: str = ""


def _run(argv, cwd, log_path):
    with open(log_path, "ab") as log:
        result = subprocess.run(argv, cwd=cwd, stdout=log, stderr=subprocess.STDOUT, check=False)
    if result.returncode != 0:
        raise SystemExit(f"run.sh: '{' '.join(argv)}' failed; see {log_path}")


def _git(root, *args):
    return subprocess.run(["git", *args], cwd=root, capture_output=True, text=True, check=True).stdout.strip()


def _cmake(source, build, targets, log_path, toolchain=None, testing=False):
    configure = ["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"]
    if not testing:
        configure.append("-DBUILD_TESTING=OFF")
    if toolchain:
        configure.append(f"-DCMAKE_TOOLCHAIN_FILE={toolchain}")
    _run(configure, source, log_path)
    _run(["cmake", "--build", build, "--target", *targets], source, log_path)


def source_tree(root, rev):
    """The folder to build from and its description: the working tree, or a clean export of
    rev, which keeps a baseline measurable while the engine changes in the working tree."""
    if not rev:
        description = f"working tree at {_git(root, 'rev-parse', '--short=12', 'HEAD')}"
        if _git(root, "status", "--porcelain", "--", "engine", "cli", "ui", "app", "cmake", "CMakeLists.txt"):
            description += " with uncommitted changes"
        return root, os.path.join(root, "build"), description
    sha = _git(root, "rev-parse", "--verify", f"{rev}^{{commit}}")
    build_root = os.path.join(root, "build", "bench-src", sha[:12])
    source = os.path.join(build_root, "src")
    if not os.path.exists(os.path.join(build_root, ".exported")):
        shutil.rmtree(build_root, ignore_errors=True)
        os.makedirs(source)
        archive = subprocess.Popen(["git", "archive", sha], cwd=root, stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", source], stdin=archive.stdout, check=True)
        if archive.wait() != 0:
            raise SystemExit(f"run.sh: git archive {sha} failed")
        open(os.path.join(build_root, ".exported"), "w").close()
    subject = _git(root, "log", "-1", "--format=%s", sha)
    return source, build_root, f'commit {sha[:12]} ("{subject}")'


def build_all(root, rev, with_windows, log, log_path):
    source, build_root, description = source_tree(root, rev)
    toolchain = os.path.join(root, "cmake", "mingw-w64-x86_64.cmake")
    log(f"building vantrel-find (Release) from {description}")
    _cmake(source, os.path.join(build_root, "release"), ["vantrel-find"], log_path)
    programs = Programs(description, os.path.join(build_root, "release", "cli", "vantrel-find"))
    tools = os.path.join(root, "bench", "tools")
    log("building the benchmark's memmem_find")
    _cmake(tools, os.path.join(root, "build", "bench-tools-native"), ["memmem_find"], log_path)
    programs.memmem_find = os.path.join(root, "build", "bench-tools-native", "memmem_find")
    if with_windows:
        log("building vantrel-find.exe and Vantrel.exe (Release, MinGW-w64)")
        win = os.path.join(build_root, "win-release")
        targets = ["vantrel-find"]
        if os.path.exists(os.path.join(source, "app", "CMakeLists.txt")):
            targets.append("Vantrel")
        _cmake(os.path.join(source), win, targets, log_path, toolchain=os.path.join(source, "cmake",
                                                                                     "mingw-w64-x86_64.cmake"))
        programs.vantrel_find_exe = os.path.join(win, "cli", "vantrel-find.exe")
        if "Vantrel" in targets:
            programs.vantrel_exe = os.path.join(win, "app", "Vantrel.exe")
        log("building the benchmark's win_probe.exe and window_timer.exe")
        wtools = os.path.join(root, "build", "bench-tools-win")
        _cmake(tools, wtools, ["win_probe", "window_timer"], log_path, toolchain=toolchain)
        programs.win_probe = os.path.join(wtools, "win_probe.exe")
        programs.window_timer = os.path.join(wtools, "window_timer.exe")
    return programs
