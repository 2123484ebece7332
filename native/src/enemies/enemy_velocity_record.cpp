// The velocity record of the routine being recorded.

#include "native/enemies/enemy_velocity_record.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_stores.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <bit>

namespace velm::native_enemy {

namespace enemy_velocity_record {

constexpr std::uint32_t kFromHeadingX = game::section03::velocity_site::kHeadingSine;
constexpr std::uint32_t kFromHeadingZ = game::section03::velocity_site::kHeadingCosine;
constexpr std::uint32_t kFromPitchY = game::section03::velocity_site::kPitchVertical;
constexpr std::uint32_t kFactorBeforeX = game::section03::velocity_site::kPitchCosine;
constexpr std::uint32_t kBothX = game::section03::velocity_site::kHeadingPitchSine;
constexpr std::uint32_t kFactorBeforeZ = game::section03::velocity_site::kPitchCosineAgain;
constexpr std::uint32_t kBothZ = game::section03::velocity_site::kHeadingPitchCosine;
constexpr std::uint32_t kBothY = game::section03::velocity_site::kPitchSine;
// The degree-to-radian doubles of the three routines.
constexpr std::uint32_t kHorizontalRadians = game::section03::kHeadingVelocityRadians;
constexpr std::uint32_t kVerticalRadians = game::section03::kPitchVelocityRadians;
constexpr std::uint32_t kBothRadians = game::section03::kHeadingPitchVelocityRadians;
constexpr std::uint32_t kHeadingOffset = game::section03::velm_object_work::kHeading;
constexpr std::uint32_t kPitchOffset = game::section03::velm_object_work::kPitch;
constexpr std::uint32_t kVerticalSpeedOffset = game::section03::velm_object_work::kVerticalSpeed;
constexpr std::uint32_t kVelocityYOffset = game::section03::velm_object_work::velocity_offset(1);
constexpr int kS0 = 16;
std::optional<Equation> current_equation(std::uint8_t* rdram, std::uint32_t address) {
    return native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(address));
}

}  // namespace enemy_velocity_record

void native_enemy_record_velocity(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc) {
    using namespace enemy_velocity_record;
    if (!native_enemy_evaluation_active()) {
        return;
    }
    const GuestMemory mem{rdram};
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, mem.u32(game::section03::kCurrentObject));
    const std::uint32_t w = lookup.identity.work;
    if (!lookup.found || static_cast<std::uint32_t>(ctx->r[kS0]) != w) {
        return;
    }
    std::optional<EnemyVelocityRecord>& current = native_enemy_stores().velocity_record;
    if (!current) {
        current.emplace();
        current->work = w;
    }
    EnemyVelocityRecord& r = *current;
    const float f0 = guest_fpr_s(ctx, 0);
    if (pc == kFactorBeforeX || pc == kFactorBeforeZ) {
        r.horizontal_factor = f0;
        return;
    }
    const bool both = pc == kBothX || pc == kBothZ || pc == kBothY;
    const std::size_t d = pc == kFromHeadingX || pc == kBothX ? 0 : pc == kFromHeadingZ || pc == kBothZ ? 2 : 1;
    ++r.calls[d];
    r.trigonometric_value[d] = f0;
    r.vertical[d] = d == 1 ? 1 : 0;
    r.speed_offset[d] = !both && d == 1 ? kVerticalSpeedOffset : 0;
    r.scale[d] = both && d != 1 ? r.horizontal_factor : 1.0f;
    r.three_dimensional[d] = both ? 1 : 0;
    r.heading[d] = mem.f32(w + kHeadingOffset);
    r.pitch[d] = mem.f32(w + kPitchOffset);
    r.angle_constant[d] = native_enemy_game_double(rdram, both     ? kBothRadians
                                                          : d == 1 ? kVerticalRadians
                                                                   : kHorizontalRadians);
    r.speed[d] = mem.f32(w + r.speed_offset[d]);
    r.speed_equations[d] = current_equation(rdram, w + r.speed_offset[d]);
    r.heading_equations[d] = current_equation(rdram, w + kHeadingOffset);
    r.pitch_equations[d] = current_equation(rdram, w + kPitchOffset);
    switch (pc) {
        case kFromPitchY:
            r.velocity_value[d] = guest_fpr_s(ctx, 20);
            break;
        case kBothX:
        case kBothY:
            r.velocity_value[d] = guest_fpr_s(ctx, 20) * f0;
            break;
        case kBothZ:
            r.velocity_value[d] = guest_fpr_s(ctx, 22) * f0;
            break;
        default:
            r.velocity_value[d] = r.speed[d] * r.scale[d] * f0;
            break;
    }
    if (native_enemy_sets_velocity_twice(lookup.identity)) {
        r.samples[d].push_back({static_cast<double>(r.speed[d]), static_cast<double>(r.heading[d]),
                                static_cast<double>(r.pitch[d]), r.angle_constant[d], r.velocity_value[d],
                                r.three_dimensional[d], r.speed_equations[d], r.heading_equations[d],
                                r.pitch_equations[d]});
    }
}

void native_enemy_offset_vertical_velocity(std::uint8_t* rdram, guest_context* ctx, std::uint32_t work) {
    using namespace enemy_velocity_record;
    std::optional<EnemyVelocityRecord>& current = native_enemy_stores().velocity_record;
    const GuestMemory mem{rdram};
    if (!current || current->work != work || current->calls[1] != 1) {
        return;
    }
    const float made =
        static_cast<float>(static_cast<double>(current->velocity_value[1]) + current->velocity_offset[1]);
    if (std::bit_cast<std::uint32_t>(made) != mem.u32(work + kVelocityYOffset)) {
        return;
    }
    current->velocity_offset[1] +=
        static_cast<double>(guest_fpr_s(ctx, 0)) - static_cast<double>(mem.f32(work + kVelocityYOffset));
}

}  // namespace velm::native_enemy
