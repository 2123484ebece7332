#!/bin/sh
# Runs a Windows build's CTest entries under Wine: headless (under a private X server, which Wine's
# DXGI needs), quiet, in a Wine prefix of its own inside the build folder, so no user's prefix is
# touched and a fresh clone starts from nothing. The first Wine start and the tests print their
# times. tools/windows-wine-tests.sh <build> [ctest options...]
set -eu
cd "$(dirname "$0")/.."
build=$1
shift
WINEPREFIX="$PWD/$build/wine-prefix"
WINEDEBUG=-all
WINEARCH=win64
# No display of the user's: Wine's DXGI makes no factory without an X display, and a Wine session
# keeps the display driver it started with, so the whole session (the prefix's start and the tests)
# runs under one private Xvfb that tests/rhi/with_display.sh starts and ends. Nothing is shown.
DISPLAY=
WAYLAND_DISPLAY=
# Here the Direct3D 12 device tests must find a device: a skip would pass while they ran nothing.
VELM_REQUIRE_D3D12_DEVICE=1
# The tests that tell Wine from Windows (the graphics API Automatic resolves to) check their answer
# against this.
VELM_UNDER_WINE=1
export WINEPREFIX WINEDEBUG WINEARCH DISPLAY WAYLAND_DISPLAY VELM_REQUIRE_D3D12_DEVICE VELM_UNDER_WINE
# The prefix is made once, before the tests, so its set-up time is not counted against one test's
# time-out. A new prefix's first start goes on updating it in the background after the first
# program has ended, and that update's end took down test processes that had already started; so
# the stage waits until the server of that first start has exited, with everything it ran.
status=0
tests/rhi/with_display.sh sh -c '
  . tools/stage.sh
  build=$1
  shift
  stage "windows wine start" sh -c "/usr/lib/wine/wine64 cmd /c exit 0 >/dev/null 2>&1; /usr/lib/wine/wineserver -w"
  status=0
  stage "windows test" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300 "$@" || status=$?
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  exit "$status"
' sh "$build" "$@" || status=$?
exit "$status"
