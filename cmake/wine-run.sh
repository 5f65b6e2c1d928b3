#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix, with the
# environment the tests rely on; used as CMAKE_CROSSCOMPILING_EMULATOR.
#
#   wine-run.sh <program.exe> [args...]   run it; its exit code is passed through
#   wine-run.sh --prepare                 only create the prefix if missing
#   wine-run.sh --start                   also start a persistent wineserver + services
#   wine-run.sh --stop                    stop the wineserver and all its processes
#   wine-run.sh --prefix                  print the prefix these use
#
# VANTREL_WINE_DPI=120|144|192 runs in a prefix of its own whose display has that DPI (its
# LogPixels): WINEPREFIX with "-dpi<N>" appended.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$repo_root/build/wineprefix}"
dpi="${VANTREL_WINE_DPI:-96}"
[[ "$dpi" =~ ^[0-9]+$ ]] || { echo "wine-run: VANTREL_WINE_DPI='$dpi' is no number" >&2; exit 2; }
if [[ "$dpi" != 96 ]]; then
  export WINEPREFIX="${WINEPREFIX%/}-dpi$dpi"
fi
# Overridable so a failing start can be diagnosed (e.g. WINEDEBUG=err+module).
export WINEDEBUG="${WINEDEBUG:--all}"
# The ANSI code page comes from LC_ALL: this gives GetACP() == 936 (GBK).
export LC_ALL=zh_CN.UTF-8
# No Mono/Gecko download prompts when the prefix is created.
export WINEDLLOVERRIDES="mscoree,mshtml="

lock_file="${WINEPREFIX%/}.lock"
ready_marker="$WINEPREFIX/.vantrel-prefix-ready"
# A prefix as wineboot makes it, never run in, from which every prefix is copied: making one
# takes 10 to 20 s, copying it a second or two.
template="$repo_root/build/wineprefix-template"
template_marker="$template/.vantrel-template-ready"

# Every Wine child below gets 8>&- 9>&- so a long-lived wineserver or service does
# not inherit a lock and hold it forever, and gets no pipes from our caller
# (ctest waits for every holder of its output pipe to exit).
detached() { "$@" </dev/null >/dev/null 2>&1 8>&- 9>&-; }

make_template() {
  [[ -f "$template_marker" ]] && return 0
  mkdir -p "$(dirname "$template")"
  exec 8>"$template.lock"
  flock 8
  if [[ ! -f "$template_marker" ]]; then
    rm -rf "$template"
    WINEPREFIX="$template" detached wineboot --init || true
    # Its server gone, the template's files are whole and nothing writes them any more.
    WINEPREFIX="$template" detached wineserver -w || true
    touch "$template_marker"
  fi
  exec 8>&-
}

prepare_prefix() {
  # The marker is written last, so an interrupted creation is simply redone.
  [[ -f "$ready_marker" ]] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$lock_file"
  flock 9
  if [[ ! -f "$ready_marker" ]]; then
    echo "wine-run: creating Wine prefix $WINEPREFIX" >&2
    # A prefix that already exists (one given by WINEPREFIX) is only set up, never replaced; a
    # copy is made aside and moved in whole, so that an interrupted one is never taken.
    if [[ ! -e "$WINEPREFIX/system.reg" ]]; then
      make_template
      rm -rf "$WINEPREFIX.copying"
      cp -a "$template" "$WINEPREFIX.copying"
      rm -f "$WINEPREFIX.copying/.vantrel-template-ready"
      rmdir "$WINEPREFIX" 2>/dev/null || true
      mv "$WINEPREFIX.copying" "$WINEPREFIX"
    fi
    # X when DISPLAY works, otherwise the null driver: one prefix for both.
    detached wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11,null /f
    # A crashing test must fail, not wait on a crash dialog until its timeout.
    detached wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    if [[ "$dpi" != 96 ]]; then
      detached wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
    fi
    detached wineserver -w || true
    touch "$ready_marker"
  fi
  exec 9>&-
}

# Starts wineserver and the services with no pipes attached, unless a server
# for this prefix already runs (wineserver -p exits with 2 then).
# $1: persistence in seconds; empty keeps the server until --stop.
start_server() {
  exec 9>"$lock_file"
  flock 9
  local rc=0
  detached wineserver "-p$1" || rc=$?
  if [[ $rc -eq 0 ]]; then
    detached wine cmd /c exit || true
  fi
  exec 9>&-
}

case "${1:-}" in
  "")
    echo "usage: $0 <program.exe> [args...] | --prepare | --start | --stop | --prefix" >&2
    exit 2 ;;
  --prepare)
    prepare_prefix ;;
  --start)
    prepare_prefix
    start_server "" ;;
  --stop)
    detached wineserver -k || true ;;
  --prefix)
    echo "$WINEPREFIX" ;;
  *)
    prepare_prefix
    # When not started by dev.sh (plain `ctest`), keep a server alive briefly
    # between tests so services never start under ctest's output pipe.
    start_server 30
    exec wine "$@" ;;
esac
