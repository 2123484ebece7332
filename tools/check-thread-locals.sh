#!/bin/sh
# Fails when product code declares a thread_local whose type may have a destructor. The Windows
# build destroys such an object after mingw-w64's emulated thread-local storage was freed, so every
# thread that ends frees it a second time. A per-thread object with a destructor is held by
# platform::ThreadScratch (platform/thread_scratch.h) instead. Allowed are a built-in number or
# bool, a pointer, a platform::ThreadScratch, and a type the same file proves trivially
# destructible with static_assert(std::is_trivially_destructible_v<Type>), which the compiler checks.
#
#   tools/check-thread-locals.sh [root]     root: the checkout (default: this script's)
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

product="app formats game guest guest_ram native osemu platform prism recompiler rhi runtime"
folders=
for folder in $product; do
    [ -d "$folder" ] && folders="$folders $folder"
done
[ -n "$folders" ] || exit 0

builtin='(bool|char|signed char|unsigned char|short|unsigned short|int|unsigned|unsigned int|long|unsigned long|long long|unsigned long long|float|double|(std::)?u?int(8|16|32|64|ptr)_t|(std::)?size_t|(std::)?ptrdiff_t)'
found=$(
    # shellcheck disable=SC2086
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' '\bthread_local\b' $folders |
        while IFS= read -r hit; do
            file=${hit%%:*}
            rest=${hit#*:}
            code=${rest#*:}
            # A comment's words are not a declaration.
            case $(printf '%s' "$code" | sed -E 's/^[[:space:]]+//') in
                //* | \** | /\**) continue ;;
            esac
            # The type: what stands between thread_local and the declared name.
            type=$(printf '%s' "$code" | sed -E 's/.*\bthread_local[[:space:]]+//; s/^(static|inline|constinit)[[:space:]]+//;
                s/[[:space:]]*(=|;|\{|\().*$//; s/[[:space:]]*[A-Za-z_][A-Za-z0-9_]*$//; s/^const[[:space:]]+//')
            if printf '%s\n' "$type" | grep -qE "^($builtin|(platform::)?ThreadScratch<.*>|.*\*)$"; then
                continue
            fi
            if grep -qF "static_assert(std::is_trivially_destructible_v<$type>" "$file"; then
                continue
            fi
            printf '%s\n' "$hit"
        done
)
if [ -n "$found" ]; then
    printf '%s\n%s\n' "a thread_local of a type that may have a destructor (hold it in platform::ThreadScratch, or prove it trivially destructible with a static_assert):" "$found"
    echo "check-thread-locals: the thread_locals above are freed twice in the Windows build" >&2
    exit 1
fi
exit 0
