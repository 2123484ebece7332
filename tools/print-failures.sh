#!/bin/sh
# Prints the end of each failed test's output again, after the whole test log, so that the end of
# a CI run's log (all that some readers get to see) says why a test failed and not only which.
# A program's <name>.each entry ends with a summary of its cases that failed twice, each with the
# end of its second attempt's output: that summary is printed whole (up to 400 lines), since the
# last 80 lines of several failures would show only the last one's.
# tools/print-failures.sh <build folder>
set -eu
log="$1/Testing/Temporary/LastTest.log"
failed="$1/Testing/Temporary/LastTestsFailed.log"
[ -f "$log" ] && [ -f "$failed" ] || exit 0
cut -d: -f2- "$failed" | while IFS= read -r name; do
  echo "==== the end of what $name printed"
  awk -v name="$name" '
    BEGIN { tail = " Testing: " name }
    length($0) > length(tail) && substr($0, length($0) - length(tail) + 1) == tail { inside = 1; n = 0; summary = -1; next }
    inside && $0 == "<end of output>" { inside = 0 }
    inside && summary < 0 && index($0, "[ case ] the end of ") == 1 { summary = n }
    inside { lines[n++ % 400] = $0 }
    END {
      keep = summary >= 0 ? n - summary : 80
      if (keep > 400) keep = 400
      for (i = (n > keep ? n - keep : 0); i < n; i++) print lines[i % 400]
    }
  ' "$log"
done
