#!/bin/sh
# Runs a test program's whole run, and once more if it fails, as each case of its .each entry is:
# a race a loaded machine shows seldom does not fail CI, a run that fails twice does, and the failed
# attempt's output stays in the log. The first argument is the program's display wrapper, or empty.
# A shuffled run takes its order's seed here and prints it: the second attempt runs the same
# order, so a fixture that leaks into the case after it fails both times instead of passing in a
# new order, and `--gtest_shuffle --gtest_random_seed=<seed>` replays it.
if [ -z "$1" ]; then
    shift
fi
shuffled=
for argument in "$@"; do
    case $argument in
        --gtest_shuffle) shuffled=1 ;;
        --gtest_random_seed=*) shuffled= ; break ;;
    esac
done
if [ -n "$shuffled" ]; then
    # GoogleTest takes seeds from 1 to 99999.
    seed=$(($(od -An -N4 -tu4 /dev/urandom) % 99999 + 1))
    echo "[ whole ] shuffled with seed $seed (replay: --gtest_shuffle --gtest_random_seed=$seed)"
    set -- "$@" "--gtest_random_seed=$seed"
fi
"$@" && exit 0
status=$?
echo "[ whole ] the run failed (exit status $status); it runs once more${shuffled:+ in the same order (seed $seed)}"
exec "$@"
