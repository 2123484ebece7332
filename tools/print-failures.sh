#!/bin/sh
# Prints the end of each failed test's output again, after the whole test log, so that the end of
# a CI run's log (all that some readers get to see) says why a test failed and not only which.
# tools/print-failures.sh <build folder>
set -eu
log="$1/Testing/Temporary/LastTest.log"
failed="$1/Testing/Temporary/LastTestsFailed.log"
[ -f "$log" ] && [ -f "$failed" ] || exit 0
cut -d: -f2- "$failed" | while IFS= read -r name; do
  echo "==== the end of what $name printed"
  awk -v name="$name" '
    BEGIN { tail = " Testing: " name }
    length($0) > length(tail) && substr($0, length($0) - length(tail) + 1) == tail { inside = 1; n = 0; next }
    inside && $0 == "<end of output>" { inside = 0 }
    inside { lines[n++ % 80] = $0 }
    END { for (i = (n > 80 ? n - 80 : 0); i < n; i++) print lines[i % 80] }
  ' "$log"
done
