// Section 43's enemy terms: the bounce of kinds 395 and 397, turning over every tick of its
// counter.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "game/section43/addresses.h"

#include <array>

namespace velm::native_enemy::section43_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section43::kRomAddress;

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if ((id.kind != 395 && id.kind != 397) || pc != 0x8022EBB0) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::int16_t n = mem.s16(id.work + 54);
    Equation e = fresh(id.object + kHeightOffset, 36, mem.f32(id.object + kHeightOffset), guest_fpr_s(ctx, 2));
    e.phase = static_cast<double>(n);
    e.amplitude = (n % 2) != 0 ? -1.0 : 1.0;
    native_enemy_record_equation(e);
    return true;
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 322, 324}, {kRom, 395, 397}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 43,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 6,
                                            .store_terms = store_terms};
    return kHome;
}

}  // namespace velm::native_enemy::section43_terms
