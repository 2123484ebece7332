#include "native/distance_frame_arenas.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "runtime/guest_address_map.h"

#include <atomic>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

std::atomic<std::uint32_t> g_arenas[2] = {0, 0};

std::uint32_t kseg0(std::uint32_t address) { return (address & 0x1FFFFFFF) | kGuestRamBase; }

}  // namespace

void native_distance_arena_record(std::uint32_t index, std::uint32_t base) {
    if (index < 2) {
        g_arenas[index].store(base);
    }
}

void native_distance_arenas_forget() {
    g_arenas[0].store(0);
    g_arenas[1].store(0);
}

std::uint32_t native_distance_arena_base(std::uint32_t index) { return index < 2 ? g_arenas[index].load() : 0; }

bool native_distance_arena_contains(std::uint32_t address, std::uint64_t size) {
    const std::uint64_t start = kseg0(address);
    for (const std::atomic<std::uint32_t>& arena : g_arenas) {
        const std::uint64_t base = arena.load();
        if (base != 0 && base <= start && start + size <= base + kDistanceFrameArenaSize) {
            return true;
        }
    }
    return false;
}

std::uint32_t native_frame_bank_of_address(std::uint32_t address) {
    const std::uint32_t start = kseg0(address);
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::uint32_t base = g_arenas[i].load();
        if (base != 0 && start == base + kDistanceArenaDisplayListOffset) {
            return s0::frame_bank(i);
        }
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (start == s0::frame_bank(i) + s0::velm_frame_bank::kDisplayListOffset) {
            return s0::frame_bank(i);
        }
    }
    return 0;
}

}  // namespace velm::native_session
