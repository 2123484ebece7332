#!/bin/sh
# Runs one Windows test program under Wine (the cross build's test emulator). Now and then, on a
# freshly made prefix under load, Wine fails to start a program at all: it exits at once, having
# printed nothing, and the test shows as failed with no reason. A GoogleTest program always prints
# its banner first, so a run that printed nothing never reached the program: that one is said in the
# log and tried again, up to three times. A program that ran and failed is never run again.
wine=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
attempt=1
while :; do
  status=0
  "$wine" "$@" >"$out" 2>&1 || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -ge 3 ]; then
    cat "$out"
    [ -s "$out" ] || echo "wine-run: Wine exited with $status before the program printed anything" >&2
    exit "$status"
  fi
  echo "wine-run: Wine exited with $status before the program started (attempt $attempt); trying again" >&2
  attempt=$((attempt + 1))
done
