// A collected pickup and the pickups' effect kinds. The gameplay preview's sites sit between the
// steps it may take over; where it answers nonzero it has done the step for the native frame and
// left its result in the register the next step reads.
#include "game/section03/pickup_collection.h"

#include "game/section00/object_parts.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/functions.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_context.h"
#include "runtime/native_hook_site.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kCollectedShrinkStep = 0x80211708;
constexpr std::uint32_t kCollectedEndScale = 0x80211710;
constexpr std::uint32_t kBurstDelayLimit = 0x80211740;
constexpr std::uint32_t kBurstRadians = 0x80211748;
constexpr std::uint32_t kBurstShrinkStep = 0x80211750;
constexpr std::uint32_t kBurstEndScale = 0x80211758;
constexpr std::uint32_t kBurstObjectGrowth = 0x80211760;
constexpr std::uint32_t kBurstPartGrowth = 0x80211768;
constexpr std::int16_t kFirstKeptSoundKind = 117;
constexpr std::int32_t kBurstFlying = 10;

void fall(const WorldKind& s) {
    s.call()
        .arg(s.object.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .call(velm_object_fall_and_land);
}

// The fall's site: the game's call has its arguments loaded here (a0 the pickup, a1 to a3 zero, and
// f20 holding the 0.0 it stores as the stack word), and a preview that takes the tick's last fall
// runs it from those registers. f20 is the caller's, so it is put back after the site.
bool previewed_fall(const WorldKind& s) {
    guest_context* ctx = s.ctx();
    NativeHookSite registers{ctx};
    registers.a0 = s.object.address();
    registers.a1 = 0u;
    registers.a2 = 0u;
    registers.a3 = 0u;
    const std::uint32_t caller_f20 = *guest_fpr_s_ptr(ctx, 20);
    guest_set_fpr_s(ctx, 20, 0.0f);
    const bool done = s.previewed(site::kCollectedFallSite);
    *guest_fpr_s_ptr(ctx, 20) = caller_f20;
    return done;
}

void set_part_scale(const WorldKind& s, float scale) {
    s.call().arg(s.object.address()).arg(0u).arg_float_bits(scale).call(velm_object_set_scale);
}

std::uint32_t collection_sound(std::int16_t kind) {
    const bool kept = kind >= kFirstKeptSoundKind && kind <= kLastPickupKind && kind != 119 && kind != 122;
    return kept ? kCollectionSoundKept : kCollectionSound;
}

}  // namespace

void velm_s3_core_801EC598(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    const velm_pickup_work work{s.mem(), s.object.work};
    const std::uint32_t pickup = s.object.address();
    if (s.first_run()) {
        work.part_scale_58 = 1.0f;
        for (std::int32_t i = 0; i < kTwinkles; ++i) {
            if (work.child[i] != -1) {
                s.call().arg(pickup).arg(i).call(velm_object_detach_child);
            }
        }
        for (std::int32_t i = 0; i < kBurstPieces; ++i) {
            const std::uint32_t piece = s.call()
                                            .arg(kBurstPieceList)
                                            .arg_float_bits(s.object.x)
                                            .arg_float_bits(s.object.y)
                                            .arg_float_bits(s.object.z)
                                            .arg_float_bits(0.0f)
                                            .call(velm_object_create_group)
                                            .v0();
            if (piece != 0) {
                velm_pickup_work{s.mem(), velm_object_record{s.mem(), piece}.work}.parameter =
                    static_cast<std::int16_t>(i);
            }
        }
        s.call().arg(pickup).arg_float_bits(40.0f).arg_float_bits(4.0f).call(velm_object_set_vertical_motion);
        s.call().arg(pickup).arg(0u).arg(collection_sound(work.kind)).arg(1u).arg(0u).call(velm_object_play_sound);
    }
    s.previewed(site::kCollectedEntrySite);
    const float turned = s.wrap(s.object.rotation_y, 20.0f);
    s.object.rotation_y = s.previewed_or(site::kCollectedTurnSite, turned);
    if (!previewed_fall(s)) {
        fall(s);
    }
    ctx->f[0].fl = work.velocity_y;
    s.previewed(site::kCollectedTopSite);
    if (ctx->f[0].fl <= 0.0f) {
        const auto scale = static_cast<float>(
            s.previewed_difference(site::kCollectedShrinkSite, work.part_scale_58, s.constant(kCollectedShrinkStep)));
        work.velocity_y = 0.0f;
        work.part_scale_58 = scale;
        set_part_scale(s, scale);
        if (!s.previewed(site::kCollectedEndSite) && scale <= s.constant(kCollectedEndScale)) {
            s.destroy();
        }
    }
    s.previewed(site::kCollectedExitSite);
}

void velm_pickup_twinkle_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kTwinkleSite)) {
        return;
    }
    const velm_pickup_work work{s.mem(), s.object.work};
    const std::uint32_t twinkle = s.object.address();
    if (s.first_run()) {
        work.counter[0] = 0;
        work.counter[1] = static_cast<std::int16_t>(s.random_below(30) + 20);
        s.call().arg(twinkle).arg(1u).call(velm_object_set_draw_variant);
        if (work.parent != -1) {
            const velm_object_record parent{s.mem(), object_record_address(work.parent)};
            work.twinkle_point[0] = parent.x;
            work.twinkle_point[1] = parent.y;
            work.twinkle_point[2] = parent.z;
        }
    }
    work.counter[0] = static_cast<std::int16_t>(work.counter[0] + 1);
    if (work.counter[0] >= work.counter[1]) {
        work.counter[1] = static_cast<std::int16_t>(s.random_below(30) + 20);
        work.counter[0] = 0;
        s.call().arg(twinkle).arg(0u).arg(0u).call(velm_object_part_set_animation);
        s.call().arg(twinkle).arg(0u).arg(1u).call(velm_object_part_set_anim_hold);
        s.object.x = work.twinkle_point[0] + static_cast<float>(s.random_below(-25));
        s.object.y = work.twinkle_point[1] + static_cast<float>(s.random_below(40));
        s.object.z = work.twinkle_point[2] + static_cast<float>(s.random_below(-30));
    }
    if (work.parent == -1) {
        s.destroy();
    }
}

// The pieces at or past the limit wait the other way round and start their circle at 180.
void velm_burst_piece_wait(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    const velm_pickup_work work{s.mem(), s.object.work};
    const std::uint32_t piece = s.object.address();
    if (s.first_run()) {
        const std::int16_t index = work.parameter;
        work.parameter =
            static_cast<std::int16_t>(index >= s.constant(kBurstDelayLimit) ? index - kBurstPieces : index + 1);
        work.counter[0] = 0;
        s.call().arg(piece).arg(1u).call(velm_object_set_draw_variant);
    }
    if (!s.previewed(site::kBurstWaitSite)) {
        work.counter[0] = static_cast<std::int16_t>(work.counter[0] + 1);
        const std::int16_t delay = work.parameter < 0 ? static_cast<std::int16_t>(-work.parameter) : work.parameter;
        if (work.counter[0] >= delay) {
            s.call().arg(piece).arg(0u).arg(0u).call(velm_object_part_set_animation);
            s.call().arg(piece).arg(0u).arg_float_bits(45.0f).call(velm_object_part_set_anim_time);
            s.call().arg(piece).arg(0u).arg(1u).call(velm_object_part_set_anim_paused);
            set_part_scale(s, 0.5f);
            s.set_scale(1.0f);
            s.enter(kBurstFlying);
        }
    }
    s.previewed(site::kBurstWaitExitSite);
}

void velm_burst_piece_fly(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    const velm_pickup_work work{s.mem(), s.object.work};
    s.previewed(site::kBurstFlyEntrySite);
    if (s.first_run()) {
        work.part_scale_58 = 0.5f;
        work.orbit_radius = 10.0f;
        work.counter[0] = static_cast<std::int16_t>(work.parameter < 0 ? 180 : 0);
        s.call()
            .arg(s.object.address())
            .arg_float_bits(44.0f)
            .arg_float_bits(4.0f)
            .call(velm_object_set_vertical_motion);
    }
    s.previewed(site::kBurstFlyStartSite);
    s.object.x = static_cast<float>(work.home_x);
    s.object.z = static_cast<float>(work.home_z);
    const float wrapped = s.wrap(static_cast<float>(work.counter[0]), 30.0f);
    const auto angle = static_cast<std::int16_t>(guest_trunc_w(s.previewed_or(site::kBurstAngleSite, wrapped)));
    work.counter[0] = angle;
    const auto radians = static_cast<float>(angle * s.constant(kBurstRadians));
    const float sine = s.sin(s.through(site::kBurstSineArgumentSite, 12, radians));
    s.object.x = s.object.x + s.through(site::kBurstSineRadiusSite, 2, work.orbit_radius) * sine;
    const float cosine = s.cos(s.through(site::kBurstCosineArgumentSite, 12, radians));
    s.object.z = s.object.z + s.through(site::kBurstCosineRadiusSite, 2, work.orbit_radius) * cosine;
    const float rising_speed = work.velocity_y;
    const float radius = s.previewed_or(site::kBurstRadiusSite, work.orbit_radius + 5.0f);
    ctx->f[4].fl = rising_speed;
    ctx->f[2].fl = 0.0f;
    s.previewed(site::kBurstRisingSite);
    work.orbit_radius = radius;
    if (ctx->f[4].fl >= ctx->f[2].fl) {
        if (!s.previewed(site::kBurstFallSite)) {
            fall(s);
        }
        s.set_scale(static_cast<float>(
            s.previewed_sum(site::kBurstGrowSite, s.object.scale_x, s.constant(kBurstObjectGrowth))));
        s.previewed(site::kBurstGrownSite);
        if (work.part_scale_58 < 1.0f) {
            work.part_scale_58 = static_cast<float>(
                s.previewed_sum(site::kBurstPartGrowSite, work.part_scale_58, s.constant(kBurstPartGrowth)));
        }
        set_part_scale(s, work.part_scale_58);
    } else {
        const auto part = static_cast<float>(
            s.previewed_difference(site::kBurstShrinkSite, work.part_scale_58, s.constant(kBurstShrinkStep)));
        work.velocity_y = -5.0f;
        work.part_scale_58 = part;
        if (!s.previewed(site::kBurstEndSite) && part < s.constant(kBurstEndScale)) {
            s.destroy();
        } else {
            set_part_scale(s, part);
        }
    }
    s.previewed(site::kBurstFlyExitSite);
}

void velm_burst_piece_update(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t state = WorldKind{rdram, ctx}.object.state;
    if (state == 1) {
        GuestCall{rdram, ctx}.call(velm_burst_piece_wait);
    } else if (state == kBurstFlying) {
        GuestCall{rdram, ctx}.call(velm_burst_piece_fly);
    }
}

void velm_sparkle_fall_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind s{rdram, ctx};
    if (s.previewed(site::kSparkleSite)) {
        return;
    }
    const std::uint32_t sparkle = s.object.address();
    if (s.first_run()) {
        s.call().arg(sparkle).arg(1u).call(velm_object_set_draw_variant);
        s.call().arg(sparkle).arg(0u).arg(0u).call(velm_object_part_set_animation);
        s.call().arg(sparkle).arg(0u).arg_float_bits(30.0f).call(velm_object_part_set_anim_time);
        s.object.x = s.object.x + static_cast<float>(s.random_below(-100));
        s.object.y = s.object.y + static_cast<float>(s.random_below(-50));
        s.set_scale(1.5f);
        s.work.velocity_y = -5.0f;
    }
    if (s.object.y <= 50.0f) {
        s.destroy();
    }
}
