// Section 40's enemy terms: the kinds it covers, alone and beside other sections, the store rows
// its sites need, and its turns by a recorded rate.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "game/section40/addresses.h"

#include <array>

namespace velm::native_enemy::section40_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section40::kRomAddress;

// Its turns by the rate recorded for its work word, reversed or scaled by the overlay's double.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (pc != 0x8022E808 && pc != 0x8022E834) {
        return;
    }
    if (const std::optional<Equation> source = current(rdram, id.work + 88)) {
        const double c = pc == 0x8022E808 ? -1.0 : native_enemy_game_double(rdram, 0x8022F760);
        e.rate = static_cast<double>(source->end) * c;
        e.amplitude2 = c * source->rate;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 290, 292}, {kRom, 321, 321}});
constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 579, 579}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 40,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 16,
                                            .after_rate = after_rate};
    return kHome;
}

}  // namespace velm::native_enemy::section40_terms
