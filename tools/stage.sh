# Sourced by .ci/run and tools/test.sh. `stage NAME command...` runs the command and prints
# "stage NAME: 123 s" after it, also when it fails, so every run's log shows where the CI budget
# goes. The command's status is the stage's.
stage() {
  stage_name=$1
  shift
  stage_start=$(date +%s)
  stage_status=0
  "$@" || stage_status=$?
  echo "stage $stage_name: $(($(date +%s) - stage_start)) s"
  return "$stage_status"
}
