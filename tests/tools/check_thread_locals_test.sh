#!/bin/sh
# tools/check-thread-locals.sh passes a tree whose thread_locals have nothing to destroy and fails
# on each planted one that may have a destructor: each is named in the report, a clean file never
# is, and tests are not read.
set -u
checker=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# $1: a file under the scratch tree, $2: its one line.
plant() {
    mkdir -p "$scratch/$(dirname "$1")"
    printf '%s\n' "$2" >"$scratch/$1"
}
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

clean="native/src/flag.cpp|thread_local bool t_inside = false;
osemu/src/current.cpp|thread_local std::uint32_t t_current_thread = 0;
prism/src/estimate.cpp|    thread_local double estimate = 0.0001;
native/src/frame.cpp|thread_local const NativeFrameClaim* t_unpublished_frame = nullptr;
rhi/src/vulkan/queue.cpp|    thread_local platform::ThreadScratch<std::vector<VkSemaphore>> waits;
platform/src/name.cpp|thread_local ThreadScratch<std::string> t_full_name;
prism/src/scratch.cpp|static thread_local platform::ThreadScratch<std::map<int, int>> t_sizes;
rhi/src/comment.cpp|    // a thread_local with a destructor is destroyed too late in the Windows build
tests/platform/probe_test.cpp|thread_local std::vector<int> t_numbers;"
printf '%s\n' "$clean" | while IFS='|' read -r file line; do plant "$file" "$line"; done
plant runtime/src/proven.cpp 'static_assert(std::is_trivially_destructible_v<PendingCopy>);
thread_local PendingCopy t_pending;'
sh "$checker" "$scratch" >/dev/null 2>&1 || fail "the clean tree fails"

planted="rhi/src/vulkan/descriptors.cpp|    thread_local std::map<VkDescriptorType, uint32_t> poolSizes;
platform/src/win32/name.cpp|thread_local std::string t_full_name;
native/src/ledger.cpp|    thread_local TickLedger ledger;
native/src/sums.cpp|    thread_local std::unique_ptr<SidebandCache> cache;
prism/src/memo.cpp|    thread_local std::unique_ptr<TileHashMemo> memo(new (std::nothrow) TileHashMemo());
app/src/names.cpp|static thread_local std::vector<std::string> t_names{};
runtime/src/unproven.cpp|thread_local OtherCopy t_other;"
printf '%s\n' "$planted" | while IFS='|' read -r file line; do plant "$file" "$line"; done
report=$(sh "$checker" "$scratch" 2>&1) && fail "the planted thread_locals pass"
printf '%s\n' "$planted" | {
    missed=0
    while IFS='|' read -r file line; do
        printf '%s\n' "$report" | grep -qF "$file:1:" || { echo "FAIL: $file is not reported"; missed=1; }
    done
    exit $missed
} || failures=$((failures + 1))
for file in $(printf '%s\n' "$clean" | cut -d'|' -f1) runtime/src/proven.cpp; do
    printf '%s\n' "$report" | grep -qF "$file" && fail "$file is reported"
done

[ "$failures" -eq 0 ]
