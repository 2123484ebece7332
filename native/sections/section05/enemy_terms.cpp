// Section 5's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section05/addresses.h"
#include "game/section05/fliers.h"
#include "game/section05/hanging_chain.h"
#include "game/section05/hook_sites.h"
#include "game/section11/splitting_family.h"

#include <array>
#include <cmath>

using game::section00::velm_object_record;

namespace velm::native_enemy::section05_terms {

namespace site = game::section05::site;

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
    const std::uint32_t swing_sites[] = {site::kChainSwingXSite, site::kChainSwingHeightSite, site::kChainSwingZSite};
    const std::uint32_t sum_sites[] = {site::kChainReturnXSite, site::kChainReturnHeightSite, site::kChainReturnZSite};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t position = id.object + game::section00::velm_object_record::kWorldPosition + 4 * i;
        if (pc == swing_sites[i]) {
            if (std::optional<Equation> swing =
                    native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + work_value(7)))) {
                const double d = native_enemy_game_double(rdram, game::section05::kChainAngleScale);
                const double yaw =
                    static_cast<double>(mem.f32(velm_object_record{mem, id.object}.rotation_y.address())) * d;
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
            e.operand_b =
                shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + work_value(6))));
            e.bias = counter(mem, id.work, 190 + 2 * i);
            record_evaluated(e);
            return true;
        }
    }
    return false;
}

// Kind 272's sines of a work counter the routine has just stepped: the drop's three arcs below its
// home or the end of the arc before (15 degrees of work +0x36 a tick, 40, 30 and 20 units a
// segment), the swing angle (10 degrees of work +0x38 a tick, the swing's amplitude) and the roll,
// a scaled copy of the swing angle turned the other way.
bool chain_sines(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    struct Arc {
        std::uint32_t pc;
        double length;
        std::uint32_t scale;
        std::uint32_t from;  // 0: the home height, else the work float holding the last arc's end
    };
    constexpr Arc kArcs[] = {{site::kChainDropHeightSite, 40.0, game::section05::kChainDropScale, 0},
                             {site::kChainBounceHeightSite, 30.0, game::section05::kChainBounceScale, 88},
                             {site::kChainSettleHeightSite, 20.0, game::section05::kChainSettleScale, 92}};
    const GuestMemory mem{rdram};
    const double segments = counter(mem, id.work, 68);
    for (const Arc& arc : kArcs) {
        if (pc == arc.pc) {
            Equation e = fresh(id.object + kHeightOffset, 20, 0.0f, guest_fpr_s(ctx, 0));
            e.rate = 15.0;
            e.phase = counter(mem, id.work, 54) - 15.0;
            e.amplitude = -arc.length * segments;
            e.scale = native_enemy_game_double(rdram, arc.scale);
            e.bias = arc.from == 0 ? counter(mem, id.work, 192) : static_cast<double>(mem.f32(id.work + arc.from));
            record_evaluated(e);
            return true;
        }
    }
    if (pc == site::kChainSwingAngleSite) {
        Equation e = fresh(id.work + work_value(7), 20, 0.0f, guest_fpr_s(ctx, 0));
        e.rate = 10.0;
        e.phase = counter(mem, id.work, 56) - 10.0;
        e.amplitude = counter(mem, id.work, 58);
        e.scale = native_enemy_game_double(rdram, game::section05::kChainSwingScale);
        record_evaluated(e);
        return true;
    }
    if (pc == site::kChainSwingRollSite) {
        // The routine has stepped the swing's counter (and maybe its amplitude) since the angle's
        // store: the roll is the angle's own wave, scaled and turned the other way.
        if (std::optional<Equation> angle = current(rdram, id.work + work_value(7))) {
            Equation e = *angle;
            e.address = static_cast<std::int32_t>(
                game::section00::velm_object_record{GuestMemory{rdram}, id.object}.rotation_z.address());
            e.kind = 22;
            e.end = guest_fpr_s(ctx, 0);
            e.amplitude *= -native_enemy_game_double(rdram, game::section05::kChainRollScale);
            record_evaluated(e);
        }
        return true;
    }
    return false;
}

// Kind 272's other stores: the roll's wrap re-records the roll, the return factor grows by the
// overlay's ratio a tick, and the head spins as it goes down.
bool chain_steps(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    if (pc == site::kChainRollWrapSite) {
        rerecord(rdram, game::section00::velm_object_record{mem, id.object}.rotation_z.address(), guest_fpr_s(ctx, 0));
        return true;
    }
    if (pc == site::kChainReturnFactorSite) {
        native_enemy_record_equation(scaled_value(rdram, ctx, id, 96, game::section05::kChainReturnGrowth));
        return true;
    }
    if (pc == site::kChainDownYawSite) {
        record_turn(mem, id.object + kYawOffset, guest_fpr_s(ctx, 0));
        return true;
    }
    return false;
}

// Kind 316's pitch and its copies into the rotation about x, and the shrink once it is high up.
bool flier_pitch(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || id.kind != 316) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    switch (pc) {
        case site::kFlierRisePitchSite:
        case site::kFlierClimbPitchSite:
            record_turn(mem, id.work + kWorkPitchOffset, end);
            return true;
        case site::kFlierRiseRotationSite:
        case site::kFlierDeliverRotationSite:
            record_copy(rdram, static_cast<std::int32_t>(id.work + kWorkPitchOffset),
                        static_cast<std::int32_t>(id.object + kRotationXOffset), end);
            return true;
        case site::kFlierDownRotationSite:
            record_turn(mem, id.object + kRotationXOffset, end);
            return true;
        case site::kFlierDownScaleSite: {
            Equation e = fresh(id.work + work_value(4), 18, mem.f32(id.work + work_value(4)), end);
            e.rate = static_cast<double>(end) - static_cast<double>(e.start);
            native_enemy_record_equation(e);
            return true;
        }
        default:
            return false;
    }
}

bool counter_notes(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom == kRom && id.kind >= 374 && id.kind <= 376) {
        if (pc == site::kSwarmLowerSite || pc == site::kSwarmRaiseSite) {
            note(rdram, id.work + work_counter(0), pc == site::kSwarmLowerSite ? -5.0 : 5.0);
            return true;
        }
        if (pc == game::section11::kSwellStep) {
            if (static_cast<std::uint32_t>(ctx->r[2]) == 0) {
                counted_height(rdram, ctx, id, id.work + work_counter(0), 2, 50.0, 150.0, 0.0);
            }
            return true;
        }
    }
    return false;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const bool chain = id.section_rom == kRom && id.kind == 272;
    return positions(rdram, ctx, id, pc) ||
           (chain && (chain_sines(rdram, ctx, id, pc) || chain_steps(rdram, ctx, id, pc))) ||
           flier_pitch(rdram, ctx, id, pc) || counter_notes(rdram, ctx, id, pc);
}

// Where its routines store into the yaw the heading they have just computed.
constexpr auto kYawCopySites =
    std::to_array<std::uint32_t>({site::kKind264WanderYawSite, site::kFlierRiseYawSite, site::kFlierDeliverYawSite,
                                  site::kFlierDownYawSite, site::kCirclerYawSite, site::kCirclerDownYawSite});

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
