#!/bin/sh
# CI's bare Debian 12 root (tools/bare-root.sh) with what tools/setup-debian.sh installs and nothing
# else, kept between runs on one machine outside the clone. It is made again when the package
# list or the set-up script changes (its folder's name is their hash, with the recipe below), so
# that a run costs a few seconds here when nothing changed and a new machine pays the debootstrap
# and the packages once. Run as root.
#
#   tools/ci-root.sh <command>...   runs the command in this checkout inside the root
#
# VELM_CI_ROOTS names the folder the roots are kept in (/var/cache/velmarch3-ci by default).
set -eu
cd "$(dirname "$0")/.."
. tools/stage.sh
roots=${VELM_CI_ROOTS:-/var/cache/velmarch3-ci}
# The recipe's number goes up with a change to how tools/bare-root.sh makes a root.
recipe=1
key=$({ echo "recipe $recipe"; cat tools/debian-packages.txt tools/setup-debian.sh; } | sha256sum | cut -c1-16)
root=$roots/root-$key

# Removes a root folder, never through a mount into it (a run's mounts end with it, but a folder
# still mounted is left alone rather than emptied through /dev or the clone).
remove_root() {
    if grep -q " $1[/ ]" /proc/mounts; then
        echo "ci-root: $1 still has mounts; left in place" >&2
        return 0
    fi
    rm -rf --one-file-system "$1"
}

make_kept_root() {
    partial=$roots/partial-$key
    remove_root "$partial"
    tools/bare-root.sh make "$partial"
    tools/bare-root.sh run "$partial" "$PWD" tools/setup-debian.sh
    mv "$partial" "$root"
}

# Runs hold the kept roots' lock shared while they use a root; making one, and removing the roots
# of other package lists, takes it alone, so no root goes from under a run of another clone.
mkdir -p "$roots"
exec 9>"$roots/lock"
flock -s 9
if [ ! -x "$root/bin/sh" ]; then
    flock -x 9
    if [ ! -x "$root/bin/sh" ]; then
        for old in "$roots"/root-* "$roots"/partial-*; do
            [ -e "$old" ] && remove_root "$old"
        done
        stage "bare root made" make_kept_root
    fi
    flock -s 9
else
    echo "ci-root: the kept root $root holds this package list"
fi
exec tools/bare-root.sh run "$root" "$PWD" "$@"
