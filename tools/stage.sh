# Sourced by .ci/run and tools/test.sh. `stage NAME command...` runs the command and prints
# "stage NAME: 123 s (cpu 230 s)" after it, also when it fails, so every run's log shows where the
# CI budget goes and how busy its cores were (on two cores a stage that keeps both busy shows
# twice its time in CPU). The command's status is the stage's.

# The user and system time of this shell and its waited-for children so far, in whole seconds:
# `times` prints them as "XmY.YYs" pairs. It must run in this shell, not in a command
# substitution's subshell, whose children are none of these, so it writes to a file.
stage_cpu() {
    times >"$stage_times"
    stage_cpu_now=$(tr 'ms' '  ' <"$stage_times" |
        awk '{ for (i = 1; i <= NF; i += 2) total += $i * 60 + $(i + 1) } END { printf "%d", total }')
}
stage() {
    local stage_name stage_times stage_start stage_cpu_start stage_status
    stage_name=$1
    shift
    stage_times=$(mktemp)
    stage_start=$(date +%s)
    stage_cpu
    stage_cpu_start=$stage_cpu_now
    stage_status=0
    "$@" || stage_status=$?
    stage_cpu
    rm -f "$stage_times"
    echo "stage $stage_name: $(($(date +%s) - stage_start)) s (cpu $((stage_cpu_now - stage_cpu_start)) s)"
    return "$stage_status"
}
