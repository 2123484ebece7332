#!/bin/sh
# tools/run-once-more.sh with a program that fails its first run: the second attempt runs in the
# same shuffled order (the same seed, printed), a given seed is kept, a run that passes runs once,
# and one that fails twice fails.
# Usage: run_once_more_test.sh <run-once-more script>
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# The fake program notes its arguments, one run a line, and fails while its count of allowed
# failures lasts.
cat >"$work/program" <<'PROGRAM'
#!/bin/sh
echo "$*" >>"$WORK/runs"
left=$(cat "$WORK/failures")
[ "$left" -gt 0 ] || exit 0
echo $((left - 1)) >"$WORK/failures"
exit 3
PROGRAM
chmod +x "$work/program"
export WORK="$work"
attempt() {  # attempt <failures> <arguments...>: runs the script, leaves its output in $work/out
    echo "$1" >"$work/failures"
    : >"$work/runs"
    shift
    sh "$script" "" "$work/program" "$@" >"$work/out" 2>&1
}

attempt 1 --gtest_shuffle || fail "a run that passes its second attempt failed"
[ "$(wc -l <"$work/runs")" -eq 2 ] || fail "the failed run was not run once more: $(cat "$work/runs")"
first=$(sed -n 1p "$work/runs")
second=$(sed -n 2p "$work/runs")
case $first in *--gtest_random_seed=[0-9]*) ;; *) fail "the shuffled run got no seed: $first" ;; esac
[ "$first" = "$second" ] || fail "the second attempt ran another order: '$first' then '$second'"
seed=${first##*--gtest_random_seed=}
grep -q "seed $seed" "$work/out" || fail "the seed $seed was not printed: $(cat "$work/out")"

attempt 1 --gtest_shuffle --gtest_random_seed=77 || fail "a given seed's second attempt failed"
[ "$(sort -u "$work/runs")" = "--gtest_shuffle --gtest_random_seed=77" ] ||
    fail "a given seed was not kept alone: $(cat "$work/runs")"

attempt 0 --gtest_shuffle || fail "a passing run failed"
[ "$(wc -l <"$work/runs")" -eq 1 ] || fail "a passing run ran again"

attempt 2 --gtest_shuffle && fail "a run that fails twice passed"

attempt 0 --plain || fail "an unshuffled run failed"
[ "$(cat "$work/runs")" = "--plain" ] || fail "an unshuffled run got a seed: $(cat "$work/runs")"

[ "$failures" -eq 0 ] && echo "run-once-more: every case as expected"
exit "$failures"
