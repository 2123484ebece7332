// Section 5's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "runtime/guest_memory.h"

#include "game/section05/addresses.h"

#include <array>
#include <cmath>

namespace velm::native_enemy::section05_terms {

constexpr std::uint32_t kRom = game::section05::kRomAddress;

constexpr auto kDirectKinds =
    std::to_array<CoveredKindRange>({{kRom, 264, 265}, {kRom, 272, 273}, {kRom, 316, 317}, {kRom, 374, 376}});

using namespace enemy_term_steps;
using enemy_equation_groups::counted_height;
using enemy_equation_groups::note;

// Section 5 kind 272's positions about its centre: waves of the swing recorded for it, and the
// centre followed through the recorded radius.
bool positions(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || id.kind != 272) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t swing_sites[] = {0x8022ED00, 0x8022EDC4, 0x8022ED78};
    const std::uint32_t sum_sites[] = {0x8022EE98, 0x8022EEC0, 0x8022EEF0};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t position = id.object + 156 + 4 * i;
        if (pc == swing_sites[i]) {
            if (std::optional<Equation> swing =
                    native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 100))) {
                const double d = native_enemy_game_double(rdram, 0x80230880);
                const double yaw = static_cast<double>(mem.f32(id.object + 16)) * d;
                const double g = i == 0 ? std::cos(yaw) : i == 1 ? -1.0 : std::sin(yaw);
                Equation e = *swing;
                e.address = static_cast<std::int32_t>(position);
                e.end = guest_fpr_s(ctx, 0);
                e.kind = i == 1 ? 29 : 28;
                e.switch_point = swing->amplitude;
                e.switch_shift = d;
                e.bias = static_cast<double>(mem.f32(position));
                e.amplitude = 40.0 * counter(mem, id.work, 68) * g;
                native_enemy_record_equation(e);
            }
            return true;
        }
        if (pc == sum_sites[i]) {
            Equation e = fresh(position, 31, 0.0f, guest_fpr_s(ctx, 4));
            e.operand_a = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(position)));
            e.operand_b = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + 96)));
            e.bias = counter(mem, id.work, 190 + 2 * i);
            record_evaluated(e);
            return true;
        }
    }
    return false;
}

bool counter_notes(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom == kRom && id.kind >= 374 && id.kind <= 376) {
        if (pc == 0x802305F0 || pc == 0x80230610) {
            note(rdram, id.work + 52, pc == 0x802305F0 ? -5.0 : 5.0);
            return true;
        }
        if (pc == 0x802306C8) {
            if (static_cast<std::uint32_t>(ctx->r[2]) == 0) {
                counted_height(rdram, ctx, id, id.work + 52, 2, 50.0, 150.0, 0.0);
            }
            return true;
        }
    }
    return false;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return positions(rdram, ctx, id, pc) || counter_notes(rdram, ctx, id, pc);
}

// Where its routines store into the yaw the heading they have just computed.
constexpr auto kYawCopySites =
    std::to_array<std::uint32_t>({0x8022D884, 0x8022F874, 0x8022FCF4, 0x8022FDD0, 0x80230280, 0x80230324});

// Kind 272, the Vekkel.
constexpr auto kVekkelKinds = std::to_array<CoveredKindRange>({{kRom, 272, 272}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 5,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 13,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .unreviewed_message = "Unreviewed Native Vekkel mathematical store",
                                            .unreviewed_message_kinds = kVekkelKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section05_terms
