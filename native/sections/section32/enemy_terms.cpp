// Section 32's enemy terms: the kinds it covers, the store rows its sites need, and its yaw and
// scale copies.

#include "../../src/enemies/enemy_section_home.h"

#include "runtime/guest_memory.h"

#include "game/section32/addresses.h"

#include <array>

namespace velm::native_enemy::section32_terms {

constexpr std::uint32_t kRom = game::section32::kRomAddress;

// Where its routine stores into the yaw the heading it has just computed, and where its routines
// copy the scale x into the scale z, and into the scale y.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>({0x8021E5CC});
constexpr auto kScaleZCopySites = std::to_array<std::uint32_t>({0x8021E82C, 0x802200F8});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({0x8021E828, 0x802200F4});

// A turn of half a turn a tick, a counted rate and a line from the scale it widens from.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    const GuestMemory mem{rdram};
    if (pc == 0x80220D9C) {
        e.rate = 180.0;
    } else if (pc == 0x80221398) {
        e.amplitude2 = 8.0;
        e.rate = static_cast<double>(mem.s16(id.work + 52));
    } else if (pc == 0x802213B0) {
        e.start = mem.f32(id.object + 32);
        e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 283, 289}, {kRom, 293, 296}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 32,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 33,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate};
    return kHome;
}

}  // namespace velm::native_enemy::section32_terms
