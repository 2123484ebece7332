#!/bin/sh
# A minimal Debian 12 root, the machine a new user starts from: debootstrap's minbase variant of
# bookworm from the Debian mirror this machine's apt uses, nothing of the project installed. CI
# (tools/ci-root.sh) and tools/try-readme.sh build and test the project inside one, so that a
# package the project needs and tools/debian-packages.txt does not list fails there, however many
# packages the host has. Run as root.
#
#   tools/bare-root.sh make <root>                     makes the root (the folder must not exist)
#   tools/bare-root.sh run <root> <folder> <command>...
#       runs the command inside the root as its root user, in <folder>: a folder of the host bound
#       at the same path inside, so that the paths a build writes mean the same in and out, or a
#       folder inside the root itself, entered at its path there.
#
# A run sees the host's /dev, /proc and /sys, and its DNS set-up (for apt), in a mount namespace of
# its own: its mounts end with it, however it ends. Of the caller's environment it keeps only CI's
# and the build's own variables (CI, CCACHE_*, VELM_*, TERM); the host's PATH and DISPLAY stay out.
set -eu

# The first Debian mirror of this machine's apt sources (deb822 or one-line form).
debian_mirror() {
    for list in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        mirror=$(sed -n -e 's/^URIs: *\([^ ]*\/debian\)\/\{0,1\} *$/\1/p' \
                        -e 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\/debian\)\/\{0,1\} .*/\2/p' "$list" | head -n 1)
        if [ -n "$mirror" ]; then
            echo "$mirror"
            return 0
        fi
    done
    echo http://deb.debian.org/debian
}

make_root() {
    root=$1
    if [ -e "$root" ]; then
        echo "bare-root: $root exists already" >&2
        exit 1
    fi
    if ! command -v debootstrap >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
    fi
    mirror=$(debian_mirror)
    echo "bare-root: debootstrap --variant=minbase bookworm from $mirror"
    mkdir -p "$(dirname "$root")"
    log=$(mktemp)
    if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
    # The suites a Debian 12 installation has: its security updates and stable updates too.
    security=$(echo "$mirror" | sed 's/\/debian$/\/debian-security/')
    case $mirror in
        http://deb.debian.org/*|https://deb.debian.org/*) ;;
        *) security=http://deb.debian.org/debian-security ;;
    esac
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
}

run_in_root() {
    root=$1
    folder=$2
    shift 2
    [ -x "$root/bin/sh" ] || { echo "bare-root: $root is no root" >&2; exit 1; }
    root=$(cd "$root" && pwd -P)
    folder=$(cd "$folder" && pwd -P)
    # The environment the command gets: the variables named above, the rest unset.
    for name in $(env | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)=.*/\1/p'); do
        case $name in
            CI|TERM|CCACHE_*|VELM_*) ;;
            *) unset "$name" 2>/dev/null || true ;;
        esac
    done
    export HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
    # shellcheck disable=SC2016
    exec unshare --mount --propagation private sh -c '
        set -eu
        root=$1
        folder=$2
        shift 2
        mount --rbind /dev "$root/dev"
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        cp -L /etc/resolv.conf "$root/etc/resolv.conf"
        case $folder in
            "$root"/*) folder=${folder#"$root"} ;;
            *) mkdir -p "$root$folder" && mount --bind "$folder" "$root$folder" ;;
        esac
        exec chroot "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$folder" "$@"
    ' bare-root "$root" "$folder" "$@"
}

case ${1:-} in
    make) [ $# -eq 2 ] || { echo "usage: $0 make <root>" >&2; exit 2; }; make_root "$2" ;;
    run) [ $# -ge 4 ] || { echo "usage: $0 run <root> <folder> <command>..." >&2; exit 2; }; shift; run_in_root "$@" ;;
    *) echo "usage: $0 make <root> | run <root> <folder> <command>..." >&2; exit 2 ;;
esac
