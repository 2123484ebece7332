// Section 35's enemy terms: the bounce of its height, and the gravity step it makes itself.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "game/section35/addresses.h"
#include "game/section35/hook_sites.h"

#include <array>

namespace velm::native_enemy::section35_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section35::kRomAddress;

// The bounce, 30 of its counter a tick, shrinking by one a tick.
void bounce(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    Equation e = fresh(id.object + kHeightOffset, 8, 0.0f, guest_fpr_s(ctx, 2));
    e.rate = 30.0;
    e.phase = counter(mem, id.work, 52) - 30.0;
    e.bias = -50.0;
    e.amplitude = static_cast<double>(mem.f32(id.work + 88) + 1.0f);
    e.amplitude2 = -1.0;
    e.scale = native_enemy_game_double(rdram, 0x80221278);
    record_evaluated(e);
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    switch (pc) {
        case game::section35::site::kMarkerBobHeightSite:
            bounce(rdram, ctx, id);
            return true;
        case game::section35::site::kMarkerLeapFallSite:
            note_own_gravity_step(rdram, ctx, id);
            return true;
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 428, 434}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 35,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 17,
                                            .store_terms = store_terms};
    return kHome;
}

}  // namespace velm::native_enemy::section35_terms
