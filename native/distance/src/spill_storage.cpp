#include "distance/spill_storage.h"

#include "game/section00/addresses.h"
#include "runtime/guest_address_map.h"

#include <algorithm>
#include <stdexcept>

namespace velm::distance {

namespace spill_storage {

constexpr std::uint32_t kSpillSpan = 0x2FFFFF;  // offsets above this are not spill memory
constexpr std::uint32_t kMaxHeapBlocksWalked = 32768;
constexpr std::uint64_t kHeapWalkEnd = kGuestExpansionRamBase;

}  // namespace spill_storage

DistanceSpillStorage& distance_spill_storage() {
    static DistanceSpillStorage storage;
    return storage;
}

void native_distance_spill_reset() {
    auto& s = distance_spill_storage();
    s.used_blocks.clear();
    s.free_blocks = {{kSpillStart, kSpillSize}};
}

std::uint32_t native_distance_spill_alloc(std::uint8_t* rdram, std::uint32_t size) {
    if (size == 0 || size > kMaxSpillRequest)
        return 0;
    const std::uint32_t rounded = (size + 15u) & ~15u;
    const std::uint32_t need = rounded + kSpillBlockHeader;
    auto& s = distance_spill_storage();
    auto best = s.free_blocks.end();
    // Ascending addresses with a strict comparison: the lowest of equal lengths wins.
    for (auto it = s.free_blocks.begin(); it != s.free_blocks.end(); ++it) {
        if (it->second >= need && (best == s.free_blocks.end() || it->second < best->second))
            best = it;
    }
    if (best == s.free_blocks.end())
        return 0;
    const auto [start, length] = *best;
    s.free_blocks.erase(best);
    if (length > need)
        s.free_blocks.emplace(start + need, length - need);
    const GuestMemory mem{rdram};
    // The game's heap header, so the largest-block walk and the heap's own checks read it alike.
    const game::section00::velm_heap_block header{mem, start};
    header.next = 0;
    header.size = rounded;
    header.in_use = 1;
    header.region_size = need;
    s.used_blocks.emplace(start + kSpillBlockHeader, need);
    return start + kSpillBlockHeader;
}

bool native_distance_spill_free(std::uint32_t address) {
    if (address - kSpillStart > spill_storage::kSpillSpan)
        return false;
    auto& s = distance_spill_storage();
    const auto used = s.used_blocks.find(address);
    if (used == s.used_blocks.end())
        throw std::logic_error("Distance storage: invalid spill free");
    std::uint32_t length = used->second;
    std::uint32_t start = address - kSpillBlockHeader;
    s.used_blocks.erase(used);
    if (const auto after = s.free_blocks.find(start + length); after != s.free_blocks.end()) {
        length += after->second;
        s.free_blocks.erase(after);
    }
    if (auto before = s.free_blocks.lower_bound(start); before != s.free_blocks.begin()) {
        --before;
        if (before->first + before->second == start) {
            start = before->first;
            length += before->second;
            s.free_blocks.erase(before);
        }
    }
    s.free_blocks.emplace(start, length);
    return true;
}

std::uint64_t native_distance_largest_free_block(std::uint8_t* rdram) {
    const auto& s = distance_spill_storage();
    std::uint64_t largest = 0;
    for (const auto& [start, length] : s.free_blocks)
        largest = std::max<std::uint64_t>(largest, length);
    const GuestMemory mem{rdram};
    std::uint32_t p = mem.u32(game::section00::kHeapHead);
    for (std::uint32_t visited = 0; visited < spill_storage::kMaxHeapBlocksWalked; ++visited) {
        if (p < kGuestRamBase || p == 0xFFFFFFFFu || std::uint64_t{p} + kSpillBlockHeader > spill_storage::kHeapWalkEnd)
            break;
        const game::section00::velm_heap_block block{mem, p};
        if (block.in_use == 0)
            largest = std::max<std::uint64_t>(largest, block.size);
        const std::uint32_t next = block.next;
        // A list that turns back would walk for ever.
        if (next == 0 || next <= p)
            break;
        p = next;
    }
    return largest;
}

}  // namespace velm::distance
