// Section 18's enemy terms, ahead of its translation: the kinds it covers.

#include <cmath>
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "runtime/guest_memory.h"

#include "game/section18/addresses.h"

#include <array>

namespace velm::native_enemy::section18_terms {

constexpr std::uint32_t kRom = game::section18::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, 0x8022DDA0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022E6BC, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022F1A0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022FC08, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x80230400, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x80230AE0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x802310F0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x80231688, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8023215C, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022E430, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022F97C, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x802325F0, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8023267C, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4},
                                 {kRom, 0x8022E434, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4},
                                 {kRom, 0x8022F980, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4}});

using enemy_term_steps::fresh;

constexpr std::uint32_t kYawOffset = 0x10;
constexpr std::uint32_t kWorkSubstateOffset = 0x34;

// Section 18's slow spin, a degree per tick from its sub-state's angle.
Equation spin(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    float start = std::fmod(static_cast<float>(mem.s16(id.work + kWorkSubstateOffset) + 89), 360.0f);
    if (start < 0.0f) {
        start += 360.0f;
    }
    Equation e = fresh(id.object + kYawOffset, 19, start, guest_fpr_s(ctx, 0));
    e.rate = 1.0;
    return e;
}

// Its own equations of the sites of its per-section kinds.
std::optional<Equation> site_equation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    if (site == 0x802310F0) {
        return spin(rdram, ctx, id);
    }
    return std::nullopt;
}

// Its waves of its position axes, with the steps its routine takes.
constexpr auto kPlainWaves =
    std::to_array<EnemyPlainWaveSite>({{0x80231080, 0x9C, 20, 2, 0x34, 1, 800, 0xBE, 0x802347C8},
                                       {0x802310C0, 0xA4, 21, 2, 0x34, 1, 800, 0xC2, 0x802347C8},
                                       {0x80231168, 0xA0, 20, 2, 0x36, 15, 30, 0xC0, 0x802347C8},
                                       {0x80231974, 0xA0, 20, 0, 0x36, 3, 400, 0, 0x80234E38}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 29, 46}, {kRom, 68, 70}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 18,
                                            .section_rom = kRom,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation,
                                            .plain_waves = kPlainWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section18_terms
