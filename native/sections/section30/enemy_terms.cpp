// Section 30's enemy terms: kind 320 sways its heading about the turn recorded for it and sets
// its yaw to that heading.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "game/section30/addresses.h"

#include <array>

namespace velm::native_enemy::section30_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section30::kRomAddress;

void sway(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::uint32_t heading = id.work + kWorkHeadingOffset;
    Equation turn = native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(heading));
    if (native_enemy_find_recorded_current(rdram, static_cast<std::int32_t>(heading)) == nullptr) {
        turn.kind = 19;
    }
    Equation e = fresh(heading, 24, 0.0f, guest_fpr_s(ctx, 0));
    e.operand_a = shared(turn);
    e.phase = counter(mem, id.work, 56) - 20.0;
    e.rate = 20.0;
    e.amplitude = 15.0;
    e.scale = native_enemy_game_double(rdram, 0x802212C8);
    record_evaluated(e);
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind != 320) {
        return false;
    }
    switch (pc) {
        case 0x80220F54:
            sway(rdram, ctx, id);
            return true;
        case 0x80220F6C:
            record_copy(rdram, static_cast<std::int32_t>(id.work + kWorkHeadingOffset),
                        static_cast<std::int32_t>(id.object + kYawOffset), guest_fpr_s(ctx, 0));
            return true;
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 320, 320}, {kRom, 348, 353}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 30,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 33,
                                            .store_terms = store_terms};
    return kHome;
}

}  // namespace velm::native_enemy::section30_terms
