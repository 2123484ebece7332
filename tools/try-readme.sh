#!/bin/sh
# The README's two commands as a new user meets them: in a fresh bare Debian 12 root
# (tools/bare-root.sh), with this checkout's committed HEAD cloned into it, as root, one after the
# other: tools/run.sh must install what is missing, build the program and refuse the absent
# cartridge image ("Velmarch-3: supported ROM not found", exit status 2); then tools/test.sh must
# install, build and pass every test. Run it before a change to the build, cmake/ or the package
# list lands: this machine has packages a new one lacks. Run as root; it takes a plain and a
# Windows build's time and about 15 GB.
#
#   tools/try-readme.sh [<folder>]
#
# The root and the log (readme.log, also printed) are made in <folder>, a new temporary folder by
# default. The root is removed when both commands end as the README says and kept otherwise.
set -eu
cd "$(dirname "$0")/.."
. tools/stage.sh
folder=${1:-$(mktemp -d /var/tmp/velm-readme.XXXXXX)}
mkdir -p "$folder"
root=$folder/root
log=$folder/readme.log
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "try-readme: the uncommitted changes are not tried: the root gets HEAD ($(git rev-parse --short HEAD))"
fi
{
    stage "bare root" tools/bare-root.sh make "$root"
    git clone --quiet --no-hardlinks "$PWD" "$root/root/velmarch3"
    git -C "$root/root/velmarch3" checkout --quiet --detach "$(git rev-parse HEAD)"
    echo "try-readme: tools/run.sh"
    status=0
    stage "run.sh" tools/bare-root.sh run "$root" "$root/root/velmarch3" tools/run.sh \
        >"$folder/run.log" 2>&1 || status=$?
    cat "$folder/run.log"
    if [ "$status" -ne 2 ] || ! grep -q "Velmarch-3: supported ROM not found" "$folder/run.log"; then
        echo "try-readme: tools/run.sh ended with $status, not with 2 and \"Velmarch-3: supported ROM not found\""
        exit 1
    fi
    echo "try-readme: tools/run.sh ended as the README says (status 2, no cartridge image)"
    echo "try-readme: tools/test.sh"
    stage "test.sh" tools/bare-root.sh run "$root" "$root/root/velmarch3" tools/test.sh
    echo "try-readme: both commands ended as the README says"
} 2>&1 | tee "$log"
# The pipe's status is tee's: the log's last line says how the commands ended.
if tail -n 1 "$log" | grep -q "both commands ended as the README says"; then
    rm -rf --one-file-system "$root"
    echo "try-readme: passed; the log is $log"
else
    echo "try-readme: failed; the root is kept in $root, the log is $log"
    exit 1
fi
