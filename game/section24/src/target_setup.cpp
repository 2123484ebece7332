// The targets' set-up. A target takes the model (and animations) of its kind, a grid point drawn
// at random that is not the actor's start, not another target's and open ground at its centre and
// at four diagonal points, and a height by its kind above the ground there. The game draws until a
// point is found; here the draws are bounded, then the grid is searched in order, and a target
// that finds no point is released again (with a line in the log) instead of hanging the entry.
#include "game/section24/target_setup.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section24/actor_record.h"
#include "osemu/errors.h"
#include "runtime/fatal.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_memory.h"

#include <array>
#include <string>

namespace s0 = game::section00;
using namespace game::section24;

namespace targets {

using Object = s0::velm_object_record;

constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kAssetTable = 0;
constexpr std::uint32_t kReleaseAll = 0xFFFF;
constexpr float kProbeHeight = 500.0f;
constexpr float kStandingHeight = 50.0f;
constexpr float kGridStep = 200.0f;
constexpr std::int32_t kGridDraw = -9;  // velm_random_below's argument: grid lines -8..9
constexpr std::int32_t kFirstLine = -8;
constexpr std::int32_t kLastLine = 9;
constexpr float kDiagonal = 50.0f;
constexpr std::int32_t kJumpTimer = 40;
constexpr float kVerticalSpeed = 8.0f;

enum class Kind { multiple11, jumping, multiple31, common };

Kind kind_of(std::uint32_t slot) {
    if (slot % 11 == 0) {
        return Kind::multiple11;
    }
    if (slot % 29 == 0) {
        return Kind::jumping;
    }
    if (slot % 31 == 0) {
        return Kind::multiple31;
    }
    return Kind::common;
}

struct Assets {
    std::int32_t model;
    std::array<std::int32_t, 2> animations;
    std::uint32_t animation_count;
};

Assets assets_of(Kind kind) {
    switch (kind) {
        case Kind::multiple11:
            return {2853, {}, 0};
        case Kind::jumping:
            return {2855, {2856, 0}, 1};
        case Kind::multiple31:
            return {1390, {1391, 1392}, 2};
        case Kind::common:
            break;
    }
    return {2854, {}, 0};
}

// The surface attribute below (x, 500.0, z) and the ground height there.
struct Ground {
    std::uint32_t attribute;
    float height;
};

Ground probe(std::uint8_t* rdram, guest_context* ctx, float x, float z) {
    const GuestStackFrame frame(ctx, 8);
    const std::uint32_t result = frame.local(0);
    const std::uint32_t attribute =
        GuestCall{rdram, ctx}.f12(x).f14(kProbeHeight).arg_float_bits(z).arg(result).call(velm_s24_ground_height).v0();
    return {attribute, GuestMemory{rdram}.f32(result)};
}

// Open ground at the point and at its four diagonal points, asked in the game's order and
// stopping at the first other surface.
bool open_ground(std::uint8_t* rdram, guest_context* ctx, float x, float z) {
    const std::array<std::array<float, 2>, 5> kOffsets{{{0.0f, 0.0f},
                                                        {-kDiagonal, -kDiagonal},
                                                        {kDiagonal, kDiagonal},
                                                        {-kDiagonal, kDiagonal},
                                                        {kDiagonal, -kDiagonal}}};
    for (const auto& offset : kOffsets) {
        if (probe(rdram, ctx, x + offset[0], z + offset[1]).attribute != kOpenGround) {
            return false;
        }
    }
    return true;
}

bool acceptable(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, float x, float z) {
    const GuestMemory mem{rdram};
    if (x == mem.f32(kExcludedPointX) && z == mem.f32(kExcludedPointZ)) {
        return false;
    }
    for (std::uint32_t earlier = kFirstItem; earlier < slot; ++earlier) {
        const Object other{mem, s0::objects::record(earlier)};
        if (other.x == x && other.z == z) {
            return false;
        }
    }
    return open_ground(rdram, ctx, x, z);
}

float grid_draw(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t line = GuestCall{rdram, ctx}.arg(kGridDraw).call(velm_random_below).s_v0();
    return static_cast<float>(static_cast<std::int32_t>(kGridStep) * line);
}

}  // namespace targets

// Returns 1 in v0 when the target stands on a point, 0 when the course has none left for it.
void velm_s24_place_target(std::uint8_t* rdram, guest_context* ctx) {
    using namespace targets;
    const GuestArgs args{rdram, ctx};
    const std::uint32_t slot = args.u32(0);
    const Object object{GuestMemory{rdram}, args.u32(1)};
    auto stand = [&](float x, float z) {
        object.x = x;
        object.z = z;
        guest_return(ctx, 1);
    };
    for (std::uint32_t draw = 0; draw < kPlacementDraws; ++draw) {
        const float x = grid_draw(rdram, ctx);
        const float z = grid_draw(rdram, ctx);
        if (acceptable(rdram, ctx, slot, x, z)) {
            return stand(x, z);
        }
    }
    for (std::int32_t line_x = kFirstLine; line_x <= kLastLine; ++line_x) {
        for (std::int32_t line_z = kFirstLine; line_z <= kLastLine; ++line_z) {
            const float x = kGridStep * static_cast<float>(line_x);
            const float z = kGridStep * static_cast<float>(line_z);
            if (acceptable(rdram, ctx, slot, x, z)) {
                return stand(x, z);
            }
        }
    }
    guest_return(ctx, 0);
}

void velm_s24_create_target(std::uint8_t* rdram, guest_context* ctx) {
    using namespace targets;
    GuestMemory mem{rdram};
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    if (slot < kFirstItem || slot >= kItemEnd) {
        native_fatal_error("velm_s24_create_target: slot " + std::to_string(slot) + " is not a target's");
    }
    const std::uint32_t at = s0::objects::record(slot);
    const Object object{mem, at};
    const std::uint32_t record = item_record(slot);
    object.state = 1;
    mem.set_s32(record + kTargetHit, 0);
    mem.set_s32(record + kTargetHittable, 1);
    mem.set_s32(record + kTargetSpinCountdown, 0);
    mem.set_s32(record + kTargetJumpTimer, kJumpTimer);
    mem.set_f32(record + kTargetVerticalSpeed, kVerticalSpeed);

    const Kind kind = kind_of(slot);
    const Assets assets = assets_of(kind);
    GuestCall{rdram, ctx}.arg(at).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    if (assets.animation_count > 0) {
        GuestCall{rdram, ctx}.arg(at).arg(kAnimationList).arg(assets.animation_count).call(velm_s0_8002E5D0);
    }
    GuestCall{rdram, ctx}.arg(at).arg(kModelList).arg(0u).arg(kAssetTable).arg(assets.model).call(velm_s0_8002E214);
    for (std::uint32_t entry = 0; entry < assets.animation_count; ++entry) {
        GuestCall{rdram, ctx}
            .arg(at)
            .arg(kAnimationList)
            .arg(entry)
            .arg(kAssetTable)
            .arg(assets.animations[entry])
            .call(velm_s0_8002E214);
    }
    if (kind == Kind::common) {
        mem.set_s32(kGoalCount, mem.s32(kGoalCount) + 1);
    }
    GuestCall{rdram, ctx}.arg(at).arg(0u).arg(0u).call(velm_object_part_create_model);

    if (GuestCall{rdram, ctx}.arg(slot).arg(at).call(velm_s24_place_target).v0() == 0) {
        osemu::report_notice("Targets: no free open grid point is left for target " + std::to_string(slot) +
                             "; it stays off the course");
        if (kind == Kind::common) {
            mem.set_s32(kGoalCount, mem.s32(kGoalCount) - 1);
        }
        GuestCall{rdram, ctx}.arg(at).arg(kReleaseAll).call(velm_object_release_resources);
        return;
    }
    const float ground = probe(rdram, ctx, object.x, object.z).height;
    switch (kind) {
        case Kind::jumping:
            object.y = static_cast<float>(static_cast<double>(ground) + mem.f64(kJumpingTargetHeight));
            break;
        case Kind::multiple31:
            object.y = ground;
            break;
        default:
            object.y = ground + kStandingHeight;
            break;
    }
    if (assets.animation_count > 0) {
        GuestCall{rdram, ctx}.arg(at).arg(0u).arg(0u).call(velm_object_part_set_animation);
    }
}
