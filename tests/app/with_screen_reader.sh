#!/bin/sh
# Runs a Windows test program (the rest of the command line: the cross build's emulator and the
# program) with tests/app/x_screen_reader.py beside it, which reads the X screen for it on request
# in a folder of its own; the program finds the folder in VELM_SCREEN_READER (a Unix path, which
# Wine shows on drive Z:). tests/app/with_screen_reader.sh <command>...
folder=$(mktemp -d)
python3 "$(dirname "$0")/x_screen_reader.py" "$folder" &
reader=$!
status=0
VELM_SCREEN_READER=$folder "$@" || status=$?
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
rm -rf "$folder"
exit "$status"
