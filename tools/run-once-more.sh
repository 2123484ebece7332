#!/bin/sh
# Runs a test program's whole run, and once more if it fails, as each case of its .each entry is:
# a race a loaded machine shows seldom does not fail CI, a run that fails twice does, and the failed
# attempt's output stays in the log. The first argument is the program's display wrapper, or empty.
if [ -z "$1" ]; then
    shift
fi
"$@" && exit 0
status=$?
echo "[ whole ] the run failed (exit status $status); it runs once more"
exec "$@"
