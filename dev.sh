#!/usr/bin/env bash
# The one entry point for building and testing Vantrel.
#
#   ./dev.sh test        install missing tools (as root), then build and run
#                        the asan, tsan and win suites, and make and check the packages
#                        (dist); non-zero if any fails
#   ./dev.sh build-win   cross-build every Windows binary and test (build/win)
#   ./dev.sh run         build only the program and start it under Wine;
#                        without DISPLAY, on Xvfb with a demo search and a screenshot
#                        (VANTREL_WINE_DPI=120|144|192: on a display of that DPI)
#   ./dev.sh dist        build Release binaries and write the two packages to dist/
#   ./dev.sh bench [LABEL]  also install the benchmark's peers, then run bench/run.sh:
#                        vantrel-find against grep, rg, ugrep and memmem, the Windows build
#                        and the window under Wine against a Win32 floor; results in
#                        bench/results/ (the README's Benchmark section lists its knobs)
#
# VANTREL_SUITES=asan,tsan,win,dist picks the suites `test` runs (default: all).
# Builds print one line per step; the compiler's output goes to build/logs/ and is shown
# when a step fails. Warnings are errors in every build this script makes.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$ROOT"

# Same default as cmake/wine-run.sh, so the wineserver we start and stop here
# is the one the tests talk to.
export WINEPREFIX="${WINEPREFIX:-$ROOT/build/wineprefix}"
WINE_RUN="$ROOT/cmake/wine-run.sh"
TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"

PACKAGES=(cmake ninja-build g++ mingw-w64 g++-mingw-w64-x86-64-posix wine wine64
          locales googletest xvfb imagemagick fonts-wqy-microhei)
# Only `bench` needs these, so `test` does not check for them.
BENCH_PACKAGES=(ripgrep ugrep python3 time)

# One exit trap for the whole script: each step that starts something (a
# wineserver, Xvfb, the program) registers how to stop it, and every way out
# (success, failure, Ctrl-C) stops it, newest first.
CLEANUPS=()
on_exit() { CLEANUPS+=("$1"); }
run_cleanups() {
  local i
  for (( i=${#CLEANUPS[@]}-1; i>=0; i-- )); do eval "${CLEANUPS[i]}" || true; done
  CLEANUPS=()
}
trap run_cleanups EXIT
trap 'exit 130' INT TERM

log() { printf '\n==> %s\n' "$*"; }
step_line() { printf '  - %s\n' "$*"; }
die() { printf 'dev.sh: %s\n' "$*" >&2; exit 1; }

# ---------------------------------------------------------------- setup ----

have_zh_locale() { locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; }

missing_packages() {
  local pkg status
  for pkg in "$@"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == installed ]] || printf '%s\n' "$pkg"
  done
}

ensure_tools() {
  local missing=()
  if command -v dpkg-query >/dev/null; then
    mapfile -t missing < <(missing_packages "${PACKAGES[@]}")
  fi
  local need_locale=0
  have_zh_locale || need_locale=1
  # Fast path: nothing to do, and no apt-get at all.
  if [[ ${#missing[@]} -eq 0 && $need_locale -eq 0 ]]; then
    return 0
  fi
  if [[ $EUID -ne 0 ]]; then
    [[ ${#missing[@]} -gt 0 ]] && echo "missing packages: ${missing[*]}" >&2
    [[ $need_locale -eq 1 ]] && echo "missing locale: zh_CN.UTF-8" >&2
    die "run once as root to install them"
  fi
  if [[ ${#missing[@]} -gt 0 ]]; then
    log "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # With Recommends: Wine's X11 driver needs the libx* libraries it recommends.
    apt-get install -y "${missing[@]}"
  fi
  if ! have_zh_locale; then
    log "generating the zh_CN.UTF-8 locale"
    # Wine derives the ANSI code page (936) from LC_ALL; without the generated
    # locale it silently falls back and non-ASCII file names break.
    if grep -q '^# *zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
    fi
    locale-gen
    have_zh_locale || die "zh_CN.UTF-8 locale still missing after locale-gen"
  fi
}

ensure_bench_tools() {
  local missing=()
  command -v dpkg-query >/dev/null || return 0
  mapfile -t missing < <(missing_packages "${BENCH_PACKAGES[@]}")
  [[ ${#missing[@]} -eq 0 ]] && return 0
  [[ $EUID -eq 0 ]] || die "missing packages: ${missing[*]}; run once as root to install them"
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
}

# ---------------------------------------------------------------- build ----

# configure <dir> <cmake args...>: runs CMake only for a new folder or changed
# arguments; afterwards Ninja re-runs CMake by itself when a CMakeLists changes.
# Its output goes to build/logs/<dir name>-configure.log.
configure() {
  local dir="$1"; shift
  local stamp="$dir/.vantrel-configure-args"
  local args="$* -DVANTREL_WARNINGS_AS_ERRORS=ON"
  if [[ -f "$dir/build.ninja" && -f "$stamp" && "$(cat "$stamp")" == "$args" ]]; then
    return 0
  fi
  rm -f "$stamp"
  # Explicit returns: callers run this under `||`, where set -e is off.
  quietly "configuring $dir" "$(basename "$dir")-configure" \
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" \
    -DVANTREL_WARNINGS_AS_ERRORS=ON || return 1
  printf '%s' "$args" > "$stamp"
}

# quietly <what> <log name> <command...>: one line for the step, its output in
# build/logs/<log name>.log, and the end of that log when the step fails.
quietly() {
  local what="$1" name="$2"; shift 2
  local log_file="$ROOT/build/logs/$name.log" start=$SECONDS rc=0
  mkdir -p "$ROOT/build/logs"
  "$@" >"$log_file" 2>&1 || rc=$?
  if [[ $rc -ne 0 ]]; then
    step_line "$what: FAILED (exit $rc); the end of $log_file:"
    tail -n 60 "$log_file" | sed 's/^/      /'
    return $rc
  fi
  step_line "$what ($((SECONDS - start)) s)"
}

# Both test builds also build the Stop timing tools (bench/stop), so that an engine change that
# breaks them fails the tests rather than the next timing run.
configure_win() {
  configure build/win -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_STOP_BENCH=ON
}

# build <dir> [targets...]: everything, or only the targets named.
build() {
  local dir="$1"; shift
  local what="building $dir" targets=()
  if [[ $# -gt 0 ]]; then
    what="building $*"
    targets=(--target "$@")
  fi
  quietly "$what" "$(basename "$dir")-build" cmake --build "$dir" "${targets[@]}"
}

# ---------------------------------------------------------------- tests ----

CTEST_ARGS=(--output-on-failure --no-tests=error)
# The display DPIs the window's tests also run at, each in a Wine prefix of its own (96 is the
# test prefix's).
SCALED_DPIS=(120 144 192)

test_asan() {
  configure build/asan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=address,undefined -DVANTREL_STOP_BENCH=ON || return 10
  build build/asan || return 20
  # No detect_stack_use_after_return: its fake stacks break gtest's
  # clone()-based threadsafe death tests (the parent dies silently, rc 1).
  ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build/asan "${CTEST_ARGS[@]}" -j"$(nproc)" || return 30
}

# GCC 12's TSan maps its shadow at fixed addresses and dies with "unexpected
# memory mapping" when vm.mmap_rnd_bits > 28 (measured: fine at 28, fatal at
# 30 and 32). Turning ASLR off for ctest and its children avoids that at any
# entropy; lowering the sysctl is the fallback where personality() is refused.
tsan_launcher() {
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    echo setarch "$(uname -m)" -R
    return 0
  fi
  local bits
  bits="$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)"
  if (( bits > 28 )); then
    if [[ $EUID -eq 0 ]] && sysctl -qw vm.mmap_rnd_bits=28 >/dev/null 2>&1; then
      echo "dev.sh: lowered vm.mmap_rnd_bits from $bits to 28 for TSan" >&2
    else
      echo "dev.sh: warning: vm.mmap_rnd_bits=$bits, TSan may fail to start" >&2
    fi
  fi
}

test_tsan() {
  configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=thread || return 10
  build build/tsan || return 20
  local launcher
  read -r -a launcher <<< "$(tsan_launcher)"
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    "${launcher[@]}" ctest --test-dir build/tsan "${CTEST_ARGS[@]}" -j"$(nproc)" || return 30
}

test_win() {
  configure_win || return 10
  build build/win || return 20
  quietly "preparing the Wine prefix" wine-prefix "$WINE_RUN" --prepare || return 30
  # A persistent wineserver plus services started with no pipes attached:
  # otherwise they inherit ctest's output pipe and ctest waits on them.
  on_exit 'stop_wine_servers'
  "$WINE_RUN" --start
  local rc=0
  ctest --test-dir build/win "${CTEST_ARGS[@]}" -j2 || rc=30
  stop_wine_servers
  return $rc
}

# The test prefix's server, and those the scaled-display tests started in their own prefixes.
stop_wine_servers() {
  "$WINE_RUN" --stop
  local dpi
  for dpi in "${SCALED_DPIS[@]}"; do VANTREL_WINE_DPI="$dpi" "$WINE_RUN" --stop; done
}

test_dist() {
  make_packages || return 20
  # The demo's driver is a test program of build/win.
  configure_win || return 10
  build build/win vantrel_window_driver || return 20
  check_packages || return 30
  local package
  for package in "$DIST_ZIP" "$DIST_TARBALL"; do
    step_line "$(basename "$package"): $(stat -c %s "$package") bytes"
  done
}

cmd_test() {
  ensure_tools
  # Death tests re-execute the binary instead of fork()ing a threaded process,
  # which both sanitizers handle badly.
  export GTEST_DEATH_TEST_STYLE="${GTEST_DEATH_TEST_STYLE:-threadsafe}"

  local suites suite rc start
  IFS=', ' read -r -a suites <<< "${VANTREL_SUITES:-asan,tsan,win,dist}"
  local -a summary=()
  local failed=0
  for suite in "${suites[@]}"; do
    [[ -n "$suite" ]] || continue
    case "$suite" in asan|tsan|win|dist) ;; *) die "unknown suite '$suite' (asan, tsan, win, dist)";; esac
    log "suite $suite"
    start=$SECONDS
    rc=0
    "test_$suite" || rc=$?
    local what
    case $rc in
      0)  what="PASS" ;;
      10) what="FAIL (configure)" ;;
      20) what="FAIL (build)" ;;
      *)  what="FAIL (tests)" ;;
    esac
    [[ $rc -eq 0 ]] || failed=1
    summary+=("$(printf '%-5s %-17s %4ds' "$suite" "$what" $((SECONDS - start)))")
  done
  log "summary"
  printf '  %s\n' "${summary[@]}"
  return $failed
}

# ------------------------------------------------------------ build/run ----

cmd_build_win() {
  ensure_tools
  log "building the Windows binaries"
  configure_win || die "configuring build/win failed"
  build build/win || die "building build/win failed"
}

# Files for the headless run's demo search, in a prefix's C: drive (C:\vantrel-demo). The
# pattern "Lumora" is in DEMO_MATCHES of them, below the folder.
DEMO_MATCHES=5
make_demo_folder() {
  local demo="$1/drive_c/vantrel-demo"
  rm -rf "$demo"
  mkdir -p "$demo/文档/旧版" "$demo/图片"
  printf 'Lumora 项目说明\n' > "$demo/说明.txt"
  printf 'release notes: Lumora 2.1\n' > "$demo/notes.md"
  printf 'nothing to see\n' > "$demo/todo.txt"
  printf '\x89PNG....Lumora' > "$demo/图片/封面.png"
  printf '会议纪要 Lumora\n' > "$demo/文档/会议纪要.txt"
  printf 'Lumora v1\n' > "$demo/文档/旧版/readme.txt"
  printf 'other\n' > "$demo/文档/预算.xls"
}

first_free_display() {
  local n
  for n in $(seq 99 -1 70); do
    [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] || { echo "$n"; return 0; }
  done
  return 1
}

cmd_run() {
  ensure_tools
  log "building the program (the first time about a minute; see the README)"
  configure_win || die "configuring build/win failed"
  # Only the window and the driver of the headless demo: no test suite, no GoogleTest.
  build build/win Vantrel vantrel_window_driver || die "building the program failed"
  local exe="$ROOT/build/win/app/Vantrel.exe"
  quietly "preparing the Wine prefix" wine-prefix "$WINE_RUN" --prepare || die "the Wine prefix could not be made"
  on_exit '"$WINE_RUN" --stop'
  if [[ -n "${DISPLAY:-}" ]]; then
    step_line "starting Vantrel.exe on $DISPLAY"
    "$WINE_RUN" "$exe"
    return
  fi
  local dpi="${VANTREL_WINE_DPI:-96}" shot="$ROOT/build/screenshot.png"
  [[ "$dpi" == 96 ]] || shot="$ROOT/build/screenshot-${dpi}dpi.png"
  headless_demo "$exe" "$shot" || die "the headless demo failed"
  step_line "Vantrel.exe exited with code $DEMO_EXIT"
  return "$DEMO_EXIT"
}

# headless_demo <program> <screenshot>: without a display, on Xvfb (a 1024x768 screen at the
# prefix's DPI), starts the program, searches C:\vantrel-demo for "Lumora" through the driver
# (unless VANTREL_RUN_DEMO=0), photographs the window and closes it. Sets DEMO_ROWS (the rows
# the window listed) and DEMO_EXIT (the program's exit code); non-zero when the demo could not
# run (no Xvfb, no window).
headless_demo() {
  local exe="$1" shot="$2"
  local dpi="${VANTREL_WINE_DPI:-96}" prefix n xvfb_pid app_pid
  local driver="$ROOT/build/win/tests/ui/vantrel_window_driver.exe"
  local run_log="$ROOT/build/run.log"
  prefix="$("$WINE_RUN" --prefix)"
  DEMO_ROWS=""
  DEMO_EXIT=""
  n="$(first_free_display)" || { step_line "no free X display number for Xvfb"; return 1; }
  Xvfb ":$n" -screen 0 "$((1024 * dpi / 96))x$((768 * dpi / 96))x24" -nolisten tcp </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  on_exit "kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null"
  while [[ ! -e "/tmp/.X11-unix/X$n" ]]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { step_line "Xvfb did not start"; return 1; }
    sleep 0.1
  done
  local -x DISPLAY=":$n"
  step_line "Xvfb on $DISPLAY at $dpi DPI"
  # Xvfb has no window manager: Wine draws the caption itself while this is set.
  local undecorate="WINEPREFIX='$WINEPREFIX' VANTREL_WINE_DPI='$dpi' '$WINE_RUN' reg delete 'HKCU\\Software\\Wine\\X11 Driver' /v Decorated /f >/dev/null 2>&1"
  "$WINE_RUN" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  on_exit "$undecorate"
  make_demo_folder "$prefix"

  "$WINE_RUN" "$exe" </dev/null >"$run_log" 2>&1 &
  app_pid=$!
  on_exit "kill $app_pid 2>/dev/null"
  step_line "started $exe"
  local demo_args=('C:\vantrel-demo' Lumora) place
  [[ "${VANTREL_RUN_DEMO:-1}" == 1 ]] || demo_args=()
  if ! place="$("$WINE_RUN" "$driver" "${demo_args[@]}" </dev/null 2>>"$run_log")"; then
    step_line "the window did not appear within a minute (see $run_log)"
    return 1
  fi
  local x y w h
  read -r x y w h DEMO_ROWS <<< "${place//$'\r'/}"
  if [[ -z "${DEMO_ROWS:-}" ]]; then
    step_line "the window's place could not be read (see $run_log)"
    return 1
  fi
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
  step_line "screenshot: $shot (the window at ${x},${y}, ${w}x${h}, $DEMO_ROWS rows; program output: $run_log)"

  "$WINE_RUN" "$driver" --close </dev/null >/dev/null 2>&1 || true
  DEMO_EXIT=0
  wait "$app_pid" || DEMO_EXIT=$?
  eval "$undecorate" || true
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null || true
}

# ---------------------------------------------------------------- dist -----

# The two downloads, made from Release builds without debug information:
#   dist/vantrel-VERSION-windows-x64.zip         Vantrel.exe, vantrel-find.exe, 使用说明.txt, LICENSE.txt
#   dist/vantrel-find-VERSION-linux-x64.tar.gz   vantrel-find-VERSION/ with vantrel-find, vantrel-find.1, LICENSE
# each with a .sha256 beside it. VERSION is the one the programs report (CMakeLists.txt).
# Sets DIST_VERSION, DIST_ZIP and DIST_TARBALL.
make_packages() {
  # -s: linked without symbols (Release compiles without debug information); no link time
  # in the Windows binaries' headers, so that the same sources give the same bytes.
  configure build/dist-linux -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s ||
    return 1
  build build/dist-linux vantrel-find || return 1
  configure build/dist-win -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    "-DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -Wl,--no-insert-timestamp" || return 1
  build build/dist-win Vantrel vantrel-find || return 1

  local reported
  reported="$(build/dist-linux/cli/vantrel-find --version)" || return 1
  DIST_VERSION="${reported#vantrel-find }"
  [[ "$DIST_VERSION" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { step_line "unexpected version: '$reported'"; return 1; }

  # Every entry dated by the commit it was made from, in a fixed order.
  local stamp
  stamp="$(TZ=UTC git -C "$ROOT" log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M:%S' 2>/dev/null)" ||
    stamp="$(date -u '+%Y-%m-%d %H:%M:%S')"
  stamp="$stamp UTC"

  local stage="$ROOT/build/dist-stage" windows linux
  windows="$stage/windows"
  linux="$stage/vantrel-find-$DIST_VERSION"
  rm -rf "$stage"
  mkdir -p "$windows" "$linux" "$ROOT/dist"
  install -m 755 build/dist-win/app/Vantrel.exe build/dist-win/cli/vantrel-find.exe "$windows/"
  # For Notepad on every Windows version: a byte-order mark and CR LF line ends.
  { printf '\xEF\xBB\xBF'; sed 's/$/\r/' docs/使用说明.txt; } > "$windows/使用说明.txt"
  sed 's/$/\r/' LICENSE > "$windows/LICENSE.txt"
  install -m 755 build/dist-linux/cli/vantrel-find "$linux/vantrel-find"
  install -m 644 docs/vantrel-find.1 "$linux/vantrel-find.1"
  install -m 644 LICENSE "$linux/LICENSE"

  DIST_ZIP="$ROOT/dist/vantrel-$DIST_VERSION-windows-x64.zip"
  DIST_TARBALL="$ROOT/dist/vantrel-find-$DIST_VERSION-linux-x64.tar.gz"
  rm -f "$DIST_ZIP" "$DIST_ZIP.sha256" "$DIST_TARBALL" "$DIST_TARBALL.sha256"
  (cd "$windows" && cmake -E tar cf "$DIST_ZIP" --format=zip --mtime="$stamp" \
     Vantrel.exe vantrel-find.exe 使用说明.txt LICENSE.txt) || return 1
  (cd "$stage" && tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="$stamp" \
     -cf - "vantrel-find-$DIST_VERSION" | gzip -9n > "$DIST_TARBALL") || return 1
  local package
  for package in "$DIST_ZIP" "$DIST_TARBALL"; do
    (cd "$(dirname "$package")" && sha256sum "$(basename "$package")" > "$(basename "$package").sha256") || return 1
  done
}

cmd_dist() {
  ensure_tools
  log "building the packages"
  make_packages || die "making the packages failed"
  local package
  for package in "$DIST_ZIP" "$DIST_TARBALL"; do
    step_line "$(realpath --relative-to="$ROOT" "$package"): $(stat -c %s "$package") bytes, sha256 in $(basename "$package").sha256"
  done
}

# check_packages: what a user gets works. The checksums hold; each package holds its files and
# no debug information; the Linux tool reports the version; the zip, unpacked into a fresh
# Wine prefix, runs vantrel-find.exe --version and the window's headless demo from there.
PACKAGE_FAILED=0
package_problem() { step_line "package check: $*"; PACKAGE_FAILED=1; }

check_packages() {
  PACKAGE_FAILED=0
  (cd dist && sha256sum --quiet -c "$(basename "$DIST_ZIP").sha256" "$(basename "$DIST_TARBALL").sha256") ||
    package_problem "a checksum does not match"

  local check="$ROOT/build/dist-check"
  rm -rf "$check"
  mkdir -p "$check/linux"
  tar -xzf "$DIST_TARBALL" -C "$check/linux" || package_problem "the tarball does not unpack"
  local unpacked="$check/linux/vantrel-find-$DIST_VERSION" name
  for name in vantrel-find vantrel-find.1 LICENSE; do
    [[ -f "$unpacked/$name" ]] || package_problem "the tarball lacks $name"
  done
  [[ "$(tar -tzf "$DIST_TARBALL" | wc -l)" == 4 ]] || package_problem "the tarball holds more than its folder and three files"
  [[ "$("$unpacked/vantrel-find" --version 2>&1)" == "vantrel-find $DIST_VERSION" ]] ||
    package_problem "the Linux vantrel-find does not report version $DIST_VERSION"
  if readelf -S "$unpacked/vantrel-find" | grep -q -e '\.debug' -e '\.symtab'; then
    package_problem "the Linux vantrel-find carries debug information or symbols"
  fi

  # A fresh prefix of its own: nothing of the builds or the tests is in it.
  local -x WINEPREFIX="$check/wineprefix"
  local -x VANTREL_WINE_DPI=96
  quietly "preparing a fresh Wine prefix" dist-check-prefix "$WINE_RUN" --prepare || { package_problem "no Wine prefix"; return 1; }
  on_exit "WINEPREFIX='$WINEPREFIX' '$WINE_RUN' --stop"
  local folder="$WINEPREFIX/drive_c/vantrel"
  mkdir -p "$folder"
  (cd "$folder" && cmake -E tar xf "$DIST_ZIP") || package_problem "the zip does not unpack"
  [[ "$(cmake -E tar tf "$DIST_ZIP" | sort | tr '\n' ' ')" == "LICENSE.txt Vantrel.exe vantrel-find.exe 使用说明.txt " ]] ||
    package_problem "the zip does not hold exactly Vantrel.exe, vantrel-find.exe, 使用说明.txt and LICENSE.txt"
  for name in Vantrel.exe vantrel-find.exe; do
    if x86_64-w64-mingw32-objdump -h "$folder/$name" | grep -q '\.debug' ||
       x86_64-w64-mingw32-objdump -t "$folder/$name" | grep -q '^\[ *[0-9]'; then
      package_problem "$name carries debug information or symbols"
    fi
  done
  local reported
  reported="$("$WINE_RUN" 'C:\vantrel\vantrel-find.exe' --version </dev/null 2>&1 | tr -d '\r')"
  [[ "$reported" == "vantrel-find $DIST_VERSION" ]] || package_problem "vantrel-find.exe from the zip said '$reported'"
  if headless_demo 'C:\vantrel\Vantrel.exe' "$check/screenshot.png"; then
    [[ "$DEMO_EXIT" == 0 ]] || package_problem "Vantrel.exe from the zip exited with code $DEMO_EXIT"
    [[ "$DEMO_ROWS" == "$DEMO_MATCHES" ]] || package_problem "the demo search listed $DEMO_ROWS rows, not $DEMO_MATCHES"
  else
    package_problem "the window's headless demo did not run from the zip"
  fi
  "$WINE_RUN" --stop
  return $PACKAGE_FAILED
}

# ------------------------------------------------------------ benchmark ----

cmd_bench() {
  # ensure_tools too: the Windows build is timed under Wine, which needs the zh_CN locale.
  ensure_tools
  ensure_bench_tools
  exec "$ROOT/bench/run.sh" "$@"
}

case "${1:-}" in
  test)      cmd_test ;;
  build-win) cmd_build_win ;;
  run)       cmd_run ;;
  dist)      cmd_dist ;;
  bench)     shift; cmd_bench "$@" ;;
  *)
    echo "usage: $0 test | build-win | run | dist | bench [LABEL]" >&2
    exit 2 ;;
esac
