#pragma once
// A synthetic world update that meets section 3's preview sites as the game's code does: the world's
// main update, then the object update (per object the gate, the fade steps, the kind's routine,
// the routine exit, the three position axes and the end of the iteration), the player update
// (entry, the boxes, the hit flash, the idle counter, its control routines, the exit after them,
// its motion routines, the exit after them, the collision move, the exit after it), the projectile
// update (entry, per live slot the state guard, the kind's routine, the exit and the expiry) and the
// camera. Each site passes its registers and honours its answer by the site's pattern; the keys are
// those of section 3's hook-site list, so a site the list renames or moves moves here with it.
//
// The motion is the game's in shape: positions step by their velocities, the player by its speed
// and gravity, the camera turns, the pickups rest, scatter, reveal, rise, shrink, spin and fly to a ring; inside a slice
// every per-tick amount is scaled to the slice by the simulation hooks, unless the preview answers
// the site. Routines the driver does not model beyond their sites (the player's action states, the
// other pickup and effect states) meet their sites in the list's order and take the answers as
// notes.

#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_states.h"
#include "game/section03/player_motion.h"
#include "game/section03/player_records.h"
#include "game/section03/projectile_slots.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace preview_test {

struct PreviewSite {
    std::uint32_t key;
    std::string_view routine;
};

// Section 3's sites of the call-site hook, in the list's order.
inline const std::vector<PreviewSite>& section3_preview_sites() {
    static const std::vector<PreviewSite> sites = [] {
        namespace fn = game::section03::fn;
        std::vector<PreviewSite> list;
#define VELM_COLLECT_PREVIEW_SITE(name, key, hook, routine)      \
    if (std::string_view{#hook} == "velm_native_preview_hook") { \
        list.push_back({key, #routine});                         \
    }
        VELM_SECTION03_HOOK_SITES(VELM_COLLECT_PREVIEW_SITE)
#undef VELM_COLLECT_PREVIEW_SITE
        return list;
    }();
    return sites;
}

// The preview sites of one routine of the list, in the list's order.
inline std::vector<std::uint32_t> preview_sites_of(std::string_view routine) {
    std::vector<std::uint32_t> keys;
    for (const PreviewSite& site : section3_preview_sites()) {
        if (site.routine == routine) {
            keys.push_back(site.key);
        }
    }
    return keys;
}

class SyntheticWorld {
public:
    // The per-frame routine of the kinds the preview drives natively, and one it never drives.
    static constexpr std::uint32_t kCommonRoutine = 0x801E5D84;
    static constexpr std::uint32_t kOwnRoutine = 0x801E6F00;
    // The camera record the synthetic camera turns, and the guest double of the fade's per-tick step.
    static constexpr std::uint32_t kCamera = 0x801A99F8;
    static constexpr std::uint32_t kGrowStep = 0x802115A8;
    // A shrinking pickup's state and the guest double of its scale's step down a tick.
    static constexpr std::int32_t kPickupShrinking = 6;
    static constexpr std::uint32_t kShrinkStep = 0x802116B0;
    // A resting and a scattering pickup's states, and the game's random word the scatter steps.
    static constexpr std::int32_t kPickupResting = 1;
    static constexpr std::int32_t kPickupScattering = 3;
    static constexpr std::uint32_t kRandomWord = 0x801AA620;
    // A revealing pickup's state and the guest double that turns its angle into radians.
    static constexpr std::int32_t kPickupRevealing = 4;
    static constexpr std::uint32_t kRevealRadians = 0x802116A8;
    // A rising pickup's state and the height where it stops.
    static constexpr std::int32_t kPickupRising = 5;
    static constexpr float kRiseTop = 250.0f;
    // A spinning pickup's state and the guest double of its rate's step up a tick.
    static constexpr std::int32_t kPickupSpinning = 7;
    static constexpr std::uint32_t kSpinAcceleration = 0x802116B8;
    // A carried pickup's state, the gravity of its release, the drop below its next height where its
    // fall looks for the floor, and the floor's height.
    static constexpr std::int32_t kPickupCarried = 2;
    static constexpr float kReleaseGravity = 2.0f;
    static constexpr float kLandingDrop = -50.0f;
    static constexpr float kFloor = 0.0f;
    // A collected pickup's state, and the guest doubles of its part's shrink a tick and of the
    // scale where it ends.
    static constexpr std::int32_t kPickupCollected = 10;
    static constexpr std::uint32_t kCollectedShrinkStep = 0x80211708;
    static constexpr std::uint32_t kCollectedEndScale = 0x80211710;
    // A flash's flying state; the guest doubles that turn its angle into radians, shrink its part as
    // it sinks, end it, and grow it and its part as it rises; and the model words its part's scale
    // lands in (as the model's opacity, and whether it is not whole).
    static constexpr std::int32_t kFlashFlying = 10;
    static constexpr std::uint32_t kFlashRadians = 0x80211748;
    static constexpr std::uint32_t kFlashShrinkStep = 0x80211750;
    static constexpr std::uint32_t kFlashEndScale = 0x80211758;
    static constexpr std::uint32_t kFlashGrowth = 0x80211760;
    static constexpr std::uint32_t kFlashPartGrowth = 0x80211768;
    static constexpr std::uint32_t kModelOpacityFlag = 0x74;
    static constexpr std::uint32_t kModelOpacity = 0x78;
    // The model word of a released object.
    static constexpr std::uint32_t kReleasedModel = 0xFFFFFFFF;
    // A ring pickup's state, the guest doubles that turn its flight's and its circle's angles into
    // radians, and the ring's radius and resting height.
    static constexpr std::int32_t kPickupRing = 8;
    static constexpr std::uint32_t kRingFlightRadians = 0x802116C8;
    static constexpr std::uint32_t kRingCircleRadians = 0x802116D0;
    static constexpr float kRingRadius = 300.0f;
    static constexpr float kRingHeight = 50.0f;

    // Routines met beyond the modelled steps: the player's control and motion routines, and the
    // routines each world object's or projectile's kind routine runs, by per-frame routine address.
    std::vector<std::string_view> player_control_routines;
    std::vector<std::string_view> player_motion_routines;
    struct KindRoutine {
        std::uint32_t routine;
        std::vector<std::string_view> meets;
    };
    std::vector<KindRoutine> kind_routines;
    // Called with guest RAM as the tick's contact pass meets it, when set.
    std::function<void(std::uint8_t*)> before_contacts;

    // One game tick of the world as the retrace runs it: the contacts are found before anything
    // moves.
    void world_main_update(std::uint8_t* rdram, guest_context* ctx) const {
        site(rdram, ctx, game::section03::site::kMainUpdatePreview);
        if (before_contacts) {
            before_contacts(rdram);
        }
        contacts_clear(rdram);
        contacts_detect(rdram);
        objects_update(rdram, ctx);
        player_update(rdram, ctx);
        projectiles_update(rdram, ctx);
        camera_update(rdram, ctx);
    }

    // The contact pass in the game's shape, for the world objects that can be touched (a hit flash
    // above 0): each forgets its contact, then one within kTouchReach of the player along x touches
    // it, the direction to it noted.
    static constexpr float kTouchReach = 5.0f;
    static void contacts_clear(std::uint8_t* rdram) {
        for_touchable_objects(
            rdram, [](const game::section00::velm_object_record&, const game::section03::velm_object_work& work) {
                work.contact_slot = game::section03::kNoContact;
            });
    }
    static void contacts_detect(std::uint8_t* rdram) {
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record player{mem, mem.u32(game::section03::velm_player_globals::kObject)};
        for_touchable_objects(rdram, [&](const game::section00::velm_object_record& record,
                                         const game::section03::velm_object_work& work) {
            if (std::fabs(player.x - record.x) <= kTouchReach) {
                work.contact_slot = 1;
                work.contact_direction = player.x > record.x ? 90.0f : 270.0f;
            }
        });
    }

    void objects_update(std::uint8_t* rdram, guest_context* ctx) const {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        site(rdram, ctx, s3::site::kObjectsUpdateEntrySite);
        if (!handled(rdram, ctx, s3::site::kSpawnContextResetSite)) {
            mem.set_u32(s3::kSpawnContext, mem.u32(s3::kSpawnContext) + 1);
        }
        const double grow_step = velm_native_slice_scale_double(mem.f64(kGrowStep));
        for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
            const std::uint32_t object = s3::object_record_address(slot);
            mem.set_u32(s3::kCurrentObject, object);
            if (update_object(rdram, ctx, object, grow_step)) {
                break;
            }
            site(rdram, ctx, s3::site::kObjectIterationEndSite);
            velm_native_preview_end_object_scopes();
        }
        velm_native_preview_end_object_scopes();
        mem.set_u32(s3::kCurrentObject, 0);
    }

    void player_update(std::uint8_t* rdram, guest_context* ctx) const {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        if (handled(rdram, ctx, s3::site::kPlayerUpdateEntrySite)) {
            return;
        }
        const game::section00::velm_object_record player{mem, mem.u32(s3::velm_player_globals::kObject)};
        const s3::velm_object_work work{mem, mem.u32(s3::velm_player_globals::kWork)};
        site(rdram, ctx, s3::site::kPlayerBoxesGatheredSite);
        ctx->r[reg::a2] = guest_sext32(static_cast<std::uint32_t>(work.counter[2]));
        site(rdram, ctx, s3::site::kPlayerHitFlashSite);
        work.counter[2] = static_cast<std::int16_t>(ctx->r[reg::a2]);
        if (!handled(rdram, ctx, s3::site::kPlayerIdleCounterSite)) {
            work.counter[3] = static_cast<std::int16_t>(work.counter[3] + 1);
        }
        meet_routines(rdram, ctx, player_control_routines);
        if (handled(rdram, ctx, s3::site::kPlayerAfterControlSite)) {
            return;
        }
        meet_routines(rdram, ctx, player_motion_routines);
        player_drive(rdram, ctx, work);
        if (handled(rdram, ctx, s3::site::kPlayerAfterMotionSite)) {
            return;
        }
        player_move(rdram, ctx, player, work);
        // The last exit: nothing of the synthetic update follows it.
        site(rdram, ctx, s3::site::kPlayerAfterMoveSite);
    }

    void projectiles_update(std::uint8_t* rdram, guest_context* ctx) const {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        site(rdram, ctx, s3::site::kProjectilesEntrySite);
        for (std::int32_t slot = s3::kProjectileSlotsBegin; slot < s3::kProjectileSlotsEnd; ++slot) {
            const std::uint32_t object = s3::object_record_address(slot);
            const game::section00::velm_object_record record{mem, object};
            if (record.state == game::section00::velm_object_record::kFree) {
                continue;
            }
            ctx->r[reg::s1] = guest_sext32(object);
            ctx->r[reg::s0] = guest_sext32(record.work);
            if (!handled(rdram, ctx, s3::site::kProjectileStateSite)) {
                const s3::velm_object_work work{mem, record.work};
                run_kind_routine(rdram, ctx, s3::velm_projectile_kind_table{mem, work.kind}.routine);
                ctx->r[reg::s1] = guest_sext32(object);
                ctx->r[reg::s0] = guest_sext32(record.work);
                if (handled(rdram, ctx, s3::site::kProjectileRoutineExitSite)) {
                    break;
                }
                if (site(rdram, ctx, s3::site::kProjectileExpirySite) == 2) {
                    break;
                }
            }
            velm_native_preview_end_projectile_scopes();
        }
        velm_native_preview_end_projectile_scopes();
    }

    void camera_update(std::uint8_t* rdram, guest_context* ctx) const {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        if (!handled(rdram, ctx, s3::site::kCameraButtonsSite)) {
            mem.set_f32(kCamera + 0x30, mem.f32(kCamera + 0x30) + 1.0f);
        }
        if (!handled(rdram, ctx, s3::site::kCameraModeRoutineSite)) {
            // Inside a slice the camera is settled against the tick's start, as the camera
            // dispatch does it: its share of the tick's turn, and at the tick's end the tick's own.
            float& tick_start = tick_start_yaw_[rdram];
            if (velm_native_slice_starts_source_tick() != 0) {
                tick_start = mem.f32(kCamera + 0x1C);
            }
            mem.set_f32(kCamera + 0x1C, velm_native_slice_ends_source_tick() != 0
                                            ? tick_start + 1.5f
                                            : mem.f32(kCamera + 0x1C) + velm_native_slice_scale_float(1.5f));
        }
    }

    // The per-frame routines of the objects' kinds. Inside a slice the common routine turns its
    // object by its share of the tick's turn; the kind the preview never drives turns once a tick
    // and now and then reverses its climb, the way the game's own once-per-tick logic does.
    static void common_routine(std::uint8_t* rdram, guest_context*) {
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, mem.u32(game::section03::kCurrentObject)};
        const game::section03::velm_object_work work{mem, mem.u32(game::section03::kCurrentWork)};
        record.rotation_y = record.rotation_y + velm_native_slice_scale_float(work.heading);
    }
    static void own_routine(std::uint8_t* rdram, guest_context*) {
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, mem.u32(game::section03::kCurrentObject)};
        const game::section03::velm_object_work work{mem, mem.u32(game::section03::kCurrentWork)};
        record.rotation_y = record.rotation_y + work.heading;
        work.counter[0] = static_cast<std::int16_t>(work.counter[0] + 1);
        if (work.counter[0] % 7 == 0) {
            work.velocity_y = -work.velocity_y;
        }
    }

    // The pickups' per-frame routine: at rest (state 1) the idle turn of 4 degrees a tick, whose yaw
    // the preview may answer for the slice; shrinking (state 6) the scale's step down a tick, and
    // spinning (state 7) the turn by the spin's rate and the rate's step up a tick, and rising
    // (state 5) the count towards the next trail and the stop at the top, revealing (state 4) the
    // angle's step of 5 degrees and the scale its sine gives, and scattering (state 3) the wander
    // step, in a ring (state 8) the flight out to the ring and the circle to its place on it, and
    // carried (state 2) the carried step at its own address, and collected (state 10) the spin, the
    // jump and the shrink to the end, all of which the preview answers in its slices.
    static void pickup_routine(std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, mem.u32(game::section03::kCurrentObject)};
        if (record.state == kPickupCollected) {
            collected_step(rdram, ctx);
            return;
        }
        if (record.state == kPickupCarried) {
            GuestCall{rdram, ctx}.call_at(game::section03::fn::velm_pickup_state_carried);
            return;
        }
        if (record.state == kPickupRing) {
            if (!handled(rdram, ctx, game::section03::site::kPickupRingSite)) {
                ring_step(mem, record);
            }
            return;
        }
        if (record.state == kPickupShrinking) {
            if (handled(rdram, ctx, game::section03::site::kPickupShrinkSite)) {
                return;
            }
            const game::section03::velm_object_work work{mem, record.work};
            const auto scale = static_cast<float>(record.scale_x - mem.f64(kShrinkStep));
            record.scale_x = record.scale_y = record.scale_z = scale;
            work.shadow_size = scale;
            return;
        }
        if (record.state == kPickupScattering) {
            GuestCall{rdram, ctx}.call_at(game::section03::fn::velm_object_wander_step);
            return;
        }
        if (record.state == kPickupRevealing) {
            if (handled(rdram, ctx, game::section03::site::kPickupGrowSite)) {
                return;
            }
            // The synthetic reveal holds just short of its quarter turn, where the game's collects.
            const game::section03::velm_object_work work{mem, record.work};
            const auto angle = static_cast<std::int16_t>(std::min(work.counter[0] + 5, 85));
            work.counter[0] = angle;
            const auto scale = std::sin(static_cast<float>(angle * mem.f64(kRevealRadians)));
            record.scale_x = record.scale_y = record.scale_z = scale;
            return;
        }
        if (record.state == kPickupRising) {
            if (handled(rdram, ctx, game::section03::site::kPickupRiseSite)) {
                return;
            }
            const game::section03::velm_object_work work{mem, record.work};
            if (work.counter[0] != 0) {
                return;
            }
            work.counter[1] = static_cast<std::int16_t>(work.counter[1] + 1 > 2 ? 0 : work.counter[1] + 1);
            if (record.y >= kRiseTop) {
                work.velocity_y = 0.0f;
                work.counter[0] = static_cast<std::int16_t>(work.counter[0] + 1);
            }
            return;
        }
        if (record.state == kPickupSpinning) {
            if (handled(rdram, ctx, game::section03::site::kPickupSpinOutSite)) {
                return;
            }
            const game::section03::velm_object_work work{mem, record.work};
            record.rotation_y = turned(record.rotation_y, work.target_scale);
            work.target_scale = static_cast<float>(work.target_scale + mem.f64(kSpinAcceleration));
            return;
        }
        if (handled(rdram, ctx, game::section03::site::kPickupIdleTurnSite)) {
            record.rotation_y = guest_fpr_s(ctx, 0);
            return;
        }
        record.rotation_y = turned(record.rotation_y, 4.0f);
    }
    static float turned(float angle, float turn) {
        const float sum = angle + turn;
        return sum >= 360.0f ? sum - 360.0f : sum;
    }

    // The flash's per-frame routine (kind 130) in its flying state: it circles its home on a widening
    // orbit, rising and growing while its climb lasts, then sinking and shrinking its part until it
    // ends. Each site hands the preview the registers the game's code holds there; the grow and
    // shrink sites take and give their values as doubles, before the game rounds them.
    static void flash_routine(std::uint8_t* rdram, guest_context* ctx) {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, mem.u32(s3::kCurrentObject)};
        if (record.state != kFlashFlying) {
            return;
        }
        const s3::velm_object_work work{mem, record.work};
        const GuestField<float> part{mem, record.work + 0x58};
        const GuestField<float> orbit{mem, record.work + 0x5C};
        site(rdram, ctx, s3::site::kBurstFlyEntrySite);
        site(rdram, ctx, s3::site::kBurstFlyStartSite);
        record.x = static_cast<float>(work.home_x);
        record.z = static_cast<float>(work.home_z);
        const float wrapped = turned(static_cast<float>(work.counter[0]), 30.0f);
        const auto angle = static_cast<std::int16_t>(
            static_cast<std::int32_t>(through(rdram, ctx, s3::site::kBurstAngleSite, 0, wrapped)));
        work.counter[0] = angle;
        const auto radians = static_cast<float>(angle * mem.f64(kFlashRadians));
        const float sine = std::sin(through(rdram, ctx, s3::site::kBurstSineArgumentSite, 12, radians));
        record.x = record.x + through(rdram, ctx, s3::site::kBurstSineRadiusSite, 2, orbit) * sine;
        const float cosine = std::cos(through(rdram, ctx, s3::site::kBurstCosineArgumentSite, 12, radians));
        record.z = record.z + through(rdram, ctx, s3::site::kBurstCosineRadiusSite, 2, orbit) * cosine;
        const float rising_speed = work.velocity_y;
        const float radius = through(rdram, ctx, s3::site::kBurstRadiusSite, 0, orbit + 5.0f);
        guest_set_fpr_s(ctx, 4, rising_speed);
        guest_set_fpr_s(ctx, 2, 0.0f);
        site(rdram, ctx, s3::site::kBurstRisingSite);
        orbit = radius;
        if (guest_fpr_s(ctx, 4) >= guest_fpr_s(ctx, 2)) {
            if (!handled(rdram, ctx, s3::site::kBurstFallSite)) {
                fall(rdram, ctx, record.address(), 0.0f);
            }
            const float scale = stepped(rdram, ctx, s3::site::kBurstGrowSite, record.scale_x, mem.f64(kFlashGrowth));
            record.scale_x = record.scale_y = record.scale_z = scale;
            // f4 the part's scale the test below reads, which the preview may replace.
            guest_set_fpr_s(ctx, 4, part);
            site(rdram, ctx, s3::site::kBurstGrownSite);
            const float grown = guest_fpr_s(ctx, 4);
            if (grown < 1.0f) {
                part = stepped(rdram, ctx, s3::site::kBurstPartGrowSite, grown, mem.f64(kFlashPartGrowth));
            }
            set_part_scale(rdram, ctx, record.address(), part);
        } else {
            const float shrunk = stepped(rdram, ctx, s3::site::kBurstShrinkSite, part, -mem.f64(kFlashShrinkStep));
            work.velocity_y = -5.0f;
            part = shrunk;
            if (!handled(rdram, ctx, s3::site::kBurstEndSite) && shrunk < mem.f64(kFlashEndScale)) {
                destroy(rdram, ctx, record.address());
            } else {
                set_part_scale(rdram, ctx, record.address(), shrunk);
            }
        }
        site(rdram, ctx, s3::site::kBurstFlyExitSite);
    }

    // A collected pickup's step of a tick (the current object's): it spins, rises by the game's fall
    // step to the top of its jump, and there shrinks its part until it ends.
    static void collected_step(std::uint8_t* rdram, guest_context* ctx) {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, mem.u32(s3::kCurrentObject)};
        const s3::velm_object_work work{mem, record.work};
        const GuestField<float> part{mem, record.work + 0x58};
        site(rdram, ctx, s3::site::kCollectedEntrySite);
        record.rotation_y = through(rdram, ctx, s3::site::kCollectedTurnSite, 0, turned(record.rotation_y, 20.0f));
        // The fall's arguments are in their registers at the site, its stack word's in f20.
        ctx->r[reg::a0] = guest_sext32(record.address());
        ctx->r[reg::a1] = ctx->r[reg::a2] = ctx->r[reg::a3] = 0;
        guest_set_fpr_s(ctx, 20, 0.0f);
        if (!handled(rdram, ctx, s3::site::kCollectedFallSite)) {
            fall(rdram, ctx, record.address(), 0.0f);
        }
        guest_set_fpr_s(ctx, 0, work.velocity_y);
        site(rdram, ctx, s3::site::kCollectedTopSite);
        if (0.0f >= guest_fpr_s(ctx, 0)) {
            const float scale =
                stepped(rdram, ctx, s3::site::kCollectedShrinkSite, part, -mem.f64(kCollectedShrinkStep));
            work.velocity_y = 0.0f;
            part = scale;
            set_part_scale(rdram, ctx, record.address(), scale);
            if (!handled(rdram, ctx, s3::site::kCollectedEndSite) && mem.f64(kCollectedEndScale) >= scale) {
                destroy(rdram, ctx, record.address());
            }
        }
        site(rdram, ctx, s3::site::kCollectedExitSite);
    }

    // The game's release of an object (a0 the record): its slot is free, its work block and model
    // let go.
    static void destroy_with_drop(std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, GuestArgs{rdram, ctx}.u32(0)};
        record.state = game::section00::velm_object_record::kFree;
        record.work = 0;
        mem.set_u32(record.address() + 0x74, kReleasedModel);
    }

    // The game's scale setter for an object's part (a0 the record, a1 the part, a2 the scale): the
    // part's model takes the scale as its opacity, and the object is marked scaled while below whole.
    static void set_scale(std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        const GuestArgs args{rdram, ctx};
        const game::section00::velm_object_record record{mem, args.u32(0)};
        const float scale = args.float_bits(2);
        const std::uint32_t model = mem.u32(record.address() + 0x74);  // part 0's model
        mem.set_u32(model + kModelOpacityFlag, scale != 1.0f ? 1 : 0);
        mem.set_f32(model + kModelOpacity, scale);
        game::section03::velm_object_work{mem, record.work}.scaled = scale >= 1.0f ? 0 : 1;
    }

    // A carried pickup's step of a tick (the current object's): on its parent it hangs below it;
    // released, it takes the release's motion once, then falls until it lands, and rests.
    static void carried_step(std::uint8_t* rdram, guest_context* ctx) {
        if (handled(rdram, ctx, game::section03::site::kPickupCarriedSite)) {
            return;
        }
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, mem.u32(game::section03::kCurrentObject)};
        const game::section03::velm_object_work work{mem, record.work};
        if (work.parent >= 0) {
            hang_below(mem, ctx, record, {mem, game::section03::object_record_address(work.parent)});
            return;
        }
        if (work.counter[0] == 0) {
            record.rotation_x = 0.0f;
            work.velocity_y = 0.0f;
            work.gravity = kReleaseGravity;
            work.counter[0] = 1;
        }
        fall(rdram, ctx, record.address(), kLandingDrop);
        if (ctx->r[reg::v0] != 0) {
            work.first_call = 0;
            work.velocity_y = 0.0f;
            record.state = kPickupResting;
        }
    }

    // Where a carried pickup hangs: the point a drop below its parent, turned by the parent's pitch
    // and yaw, worked out in a frame below the stack pointer as the game's matrices are, and the
    // parent's turn.
    static void hang_below(const GuestMemory& mem, const guest_context* ctx,
                           const game::section00::velm_object_record& pickup,
                           const game::section00::velm_object_record& parent) {
        constexpr float kDrop = -70.0f;
        constexpr float kRadians = 0.017453292f;
        const std::uint32_t frame = guest_sp(ctx) - 208;
        const float pitch = parent.rotation_x * kRadians;
        const float yaw = parent.rotation_y * kRadians;
        mem.set_f32(frame, std::cos(pitch));
        mem.set_f32(frame + 4, std::sin(pitch));
        mem.set_f32(frame + 64, std::cos(yaw));
        mem.set_f32(frame + 68, std::sin(yaw));
        const float reach = kDrop * mem.f32(frame + 4);
        mem.set_f32(frame + 192, parent.x + reach * mem.f32(frame + 68));
        mem.set_f32(frame + 196, parent.y + kDrop * mem.f32(frame));
        mem.set_f32(frame + 200, parent.z + reach * mem.f32(frame + 64));
        pickup.x = mem.f32(frame + 192);
        pickup.y = mem.f32(frame + 196);
        pickup.z = mem.f32(frame + 200);
        pickup.rotation_y = parent.rotation_y;
        pickup.rotation_x = parent.rotation_x;
    }

    // The game's fall of a tick (a0 the record, a3 the drop below the next height where its probe
    // looks): gravity down to the terminal speed, and where the probe meets the floor, the speed that
    // lands the object the drop above it (v0 1). The probe leaves the floor's height in its frame.
    static void fall_and_land(std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        const GuestArgs args{rdram, ctx};
        const game::section00::velm_object_record record{mem, args.u32(0)};
        const game::section03::velm_object_work work{mem, record.work};
        const float drop = args.float_bits(3);
        const float v = work.velocity_y - work.gravity;
        work.velocity_y = game::section03::kTerminalFallSpeed > v ? game::section03::kTerminalFallSpeed : v;
        mem.set_f32(guest_sp(ctx) - 4, kFloor);
        std::uint32_t landed = 0;
        if (work.velocity_y < 0.0f && record.y + work.velocity_y + drop <= kFloor) {
            work.velocity_y = kFloor - record.y - drop;
            landed = 1;
        }
        guest_return(ctx, landed);
    }

    // A ring pickup's step of a tick: work +0x34 its phase, +0x36 its angle in whole degrees. In
    // flight the angle climbs by 5 to its quarter turn, carrying the pickup from its home out to the
    // ring and growing it; on the ring it climbs by 3 to its target (work +0x44), where it rests.
    static void ring_step(const GuestMemory& mem, const game::section00::velm_object_record& record) {
        const game::section03::velm_object_work work{mem, record.work};
        auto angle = static_cast<std::int16_t>(work.counter[1]);
        if (work.counter[0] == 0) {
            angle = static_cast<std::int16_t>(turned(static_cast<float>(angle), 5.0f));
            const auto radians = static_cast<float>(angle * mem.f64(kRingFlightRadians));
            const float sine = std::sin(radians);
            const auto home_x = static_cast<float>(work.home_x);
            record.x = home_x - home_x * sine;
            record.z = kRingRadius * sine;
            record.y = kRingHeight + (static_cast<float>(work.home_y) - kRingHeight) * std::cos(radians);
            record.scale_x = record.scale_y = record.scale_z = 2.0f * sine;
            if (angle >= 90) {
                angle = 0;
                work.counter[0] = 1;
            }
        } else {
            angle = static_cast<std::int16_t>(turned(static_cast<float>(angle), 3.0f));
            const std::int16_t target = mem.s16(record.work + 0x44);
            if (angle >= target) {
                work.first_call = 0;
                angle = target;
                record.state = kPickupResting;
            }
            const auto radians = static_cast<float>(angle * mem.f64(kRingCircleRadians));
            record.x = kRingRadius * std::sin(radians);
            record.z = kRingRadius * std::cos(radians);
        }
        work.counter[1] = angle;
    }

    // A scattering pickup's step of a tick (the current object's): its count runs down by two, it
    // turns by a random few degrees and takes its velocity from the count, and it comes to rest when
    // the count is spent. Inside the preview's slices the preview answers it.
    static void wander_step(std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        if (handled(rdram, ctx, game::section03::site::kPickupScatterSite)) {
            guest_set_fpr_s(ctx, 0, 0.0f);
            return;
        }
        const game::section00::velm_object_record record{mem, mem.u32(game::section03::kCurrentObject)};
        const game::section03::velm_object_work work{mem, record.work};
        const auto random = static_cast<std::uint16_t>(mem.u16(kRandomWord) * 25173u + 13849u);
        mem.set_u16(kRandomWord, random);
        work.speed = work.speed - 2.0f;
        record.rotation_y = turned(record.rotation_y, 5.0f + static_cast<float>(random % 3));
        work.velocity_x = work.speed * 0.5f;
        work.velocity_z = work.speed * -0.25f;
        if (work.speed <= 0.0f) {
            work.first_call = 0;
            record.state = kPickupResting;
        }
        guest_set_fpr_s(ctx, 0, record.y);
    }

    // A projectile's routine (s1 its record, s0 its work block): it flies by its velocity, inside a
    // slice by the slice's share of it.
    static void projectile_routine(std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, static_cast<std::uint32_t>(ctx->r[reg::s1])};
        const game::section03::velm_object_work work{mem, static_cast<std::uint32_t>(ctx->r[reg::s0])};
        record.x = record.x + velm_native_slice_scale_float(work.velocity_x);
        record.y = record.y + velm_native_slice_scale_float(work.velocity_y);
        record.z = record.z + velm_native_slice_scale_float(work.velocity_z);
    }

    // A value in register `fpr` that the preview may replace at the site.
    static float through(std::uint8_t* rdram, guest_context* ctx, std::uint32_t key, unsigned fpr, float value) {
        guest_set_fpr_s(ctx, fpr, value);
        return handled(rdram, ctx, key) ? guest_fpr_s(ctx, fpr) : value;
    }
    // `value` plus a double step as the game rounds it, f0 the value and f2 the step as doubles at
    // the site, whose answer the preview may give in f0.
    static float stepped(std::uint8_t* rdram, guest_context* ctx, std::uint32_t key, float value, double step) {
        ctx->f[0].d = value;
        ctx->f[2].d = step < 0.0 ? -step : step;
        if (handled(rdram, ctx, key)) {
            return static_cast<float>(ctx->f[0].d);
        }
        return static_cast<float>(static_cast<double>(value) + step);
    }
    static void fall(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, float drop) {
        GuestCall{rdram, ctx}
            .arg(object)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(drop)
            .arg_float_bits(0.0f)
            .call_at(game::section03::fn::velm_object_fall_and_land);
    }
    static void destroy(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object) {
        GuestCall{rdram, ctx}.arg(object).call_at(game::section03::fn::velm_object_destroy_with_drop);
    }
    static void set_part_scale(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, float scale) {
        GuestCall{rdram, ctx}.arg(object).arg(0u).arg_float_bits(scale).call_at(
            game::section03::fn::velm_object_set_scale);
    }

    static std::int32_t site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t key) {
        return velm_native_preview_hook(rdram, ctx, key);
    }
    static bool handled(std::uint8_t* rdram, guest_context* ctx, std::uint32_t key) {
        return site(rdram, ctx, key) != 0;
    }

    template <typename Each>
    static void for_touchable_objects(std::uint8_t* rdram, const Each& each) {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
            const game::section00::velm_object_record record{mem, s3::object_record_address(slot)};
            if (record.state != game::section00::velm_object_record::kFree && record.work != 0) {
                const s3::velm_object_work work{mem, record.work};
                if (work.hit_flash > 0) {
                    each(record, work);
                }
            }
        }
    }

private:
    // One object's block of the loop; true leaves the loop.
    bool update_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, double grow_step) const {
        namespace s3 = game::section03;
        const GuestMemory mem{rdram};
        const game::section00::velm_object_record record{mem, object};
        if (record.state == game::section00::velm_object_record::kFree) {
            return false;
        }
        mem.set_u32(s3::kCurrentWork, record.work);
        const s3::velm_object_work work{mem, record.work};
        if (work.frozen == s3::kFrozen || handled(rdram, ctx, s3::site::kObjectGateSite)) {
            return false;
        }
        fade(rdram, ctx, work, grow_step);
        if (work.per_frame_off == 0) {
            run_kind_routine(rdram, ctx, mem.u32(s3::object_kind_address(work.kind) + 4));
        }
        if (handled(rdram, ctx, s3::site::kObjectRoutineExitSite)) {
            return true;
        }
        const auto scale = [](float v, std::uint32_t) { return velm_native_slice_scale_float(v); };
        const auto increment = [](float v, std::uint32_t owner) { return velm_native_slice_increment(v, owner); };
        record.x = moved(rdram, ctx, s3::site::kObjectMoveXSite, record.x, work.velocity_x, 0, scale);
        record.y = moved(rdram, ctx, s3::site::kObjectMoveYSite, record.y, work.velocity_y, work.velocity_y.address(),
                         increment);
        record.z = moved(rdram, ctx, s3::site::kObjectMoveZSite, record.z, work.velocity_z, 0, scale);
        return false;
    }

    // The fade in or out by the tick's step, and the mark that the object is scaled.
    static void fade(std::uint8_t* rdram, guest_context* ctx, const game::section03::velm_object_work& work,
                     double step) {
        namespace s3 = game::section03;
        const auto level = [&](std::uint32_t key, double change) {
            ctx->f[0].d = work.grow_scale;
            return handled(rdram, ctx, key) ? ctx->f[0].d : static_cast<double>(work.grow_scale) + change;
        };
        if (work.grow_mode == s3::kGrowIn) {
            work.grow_scale = static_cast<float>(level(s3::site::kObjectGrowStepSite, step));
            if (work.grow_scale >= 1.0f) {
                work.grow_scale = 1.0f;
                if (!handled(rdram, ctx, s3::site::kObjectGrowEndSite)) {
                    work.grow_mode = 0;
                }
            }
        } else if (work.grow_mode == s3::kShrinkOut) {
            work.grow_scale = static_cast<float>(level(s3::site::kObjectShrinkStepSite, -step));
            if (0.0f >= work.grow_scale) {
                work.grow_scale = 0.0f;
            }
        } else {
            // An object an event or a cutscene drives keeps its scaled mark.
            if (work.per_frame_off == 0) {
                work.scaled = 0;
            }
            return;
        }
        work.scaled = 1;
    }

    template <typename ScaleToSlice>
    static float moved(std::uint8_t* rdram, guest_context* ctx, std::uint32_t key, float position, float velocity,
                       std::uint32_t owner, ScaleToSlice scale_to_slice) {
        if (!velm_native_in_continuous_slice()) {
            return position + velocity;
        }
        guest_set_fpr_s(ctx, 0, position);
        guest_set_fpr_s(ctx, 2, velocity);
        if (!handled(rdram, ctx, key)) {
            return position + scale_to_slice(velocity, owner);
        }
        return guest_fpr_s(ctx, 0) + guest_fpr_s(ctx, 2);
    }

    void run_kind_routine(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) const {
        for (const KindRoutine& kind : kind_routines) {
            if (kind.routine == routine) {
                meet_routines(rdram, ctx, kind.meets);
            }
        }
        GuestCall{rdram, ctx}.call_at(routine);
    }

    static void meet_routines(std::uint8_t* rdram, guest_context* ctx, std::span<const std::string_view> routines) {
        for (std::string_view routine : routines) {
            for (std::uint32_t key : preview_sites_of(routine)) {
                site(rdram, ctx, key);
            }
        }
    }

    // The speed approaches its target, the velocity follows the heading, gravity pulls the climb.
    // Outside a slice each is the game's once-per-tick step; inside one the preview may answer the
    // speed and the climb, else the simulation hooks give the slice's share.
    static void player_drive(std::uint8_t* rdram, guest_context* ctx, const game::section03::velm_object_work& work) {
        namespace s3 = game::section03;
        constexpr float kAcceleration = 0.5f;
        constexpr float kTarget = 6.0f;
        // The game's player falls no faster than its terminal speed, which the preview's gravity
        // answer holds it to as well.
        constexpr float kTerminalSpeed = s3::kPlayerTerminalSpeed;
        const bool in_slice = velm_native_in_continuous_slice();
        if (!in_slice) {
            work.speed = std::min(work.speed + kAcceleration, kTarget);
        } else {
            guest_set_fpr_s(ctx, 0, work.speed);
            guest_set_fpr_s(ctx, 2, kAcceleration);
            guest_set_fpr_s(ctx, 4, kTarget);
            work.speed =
                handled(rdram, ctx, s3::site::kSpeedDriveSite)
                    ? guest_fpr_s(ctx, 0)
                    : velm_native_drive_step(work.speed, kTarget, kAcceleration, 0.0f, kTarget, work.address());
        }
        if (!handled(rdram, ctx, s3::site::kVelocityFromHeadingSite)) {
            work.velocity_x = work.speed;
            work.velocity_z = -work.speed;
            // Inside a slice the components carry the drive's displacement on to the move, as the
            // game's heading routine publishes them.
            if (in_slice) {
                const auto key = std::bit_cast<std::uint32_t>(static_cast<float>(work.speed));
                velm_native_publish_drive(work.velocity_x, 1.0f, key, work.address(), work.velocity_x.address());
                velm_native_publish_drive(work.velocity_z, -1.0f, key, work.address(), work.velocity_z.address());
            }
        }
        float vy = work.velocity_y - work.gravity;
        if (in_slice) {
            ctx->r[reg::v0] = guest_sext32(work.address());
            guest_set_fpr_s(ctx, 0, work.velocity_y);
            guest_set_fpr_s(ctx, 2, work.gravity);
            vy = handled(rdram, ctx, s3::site::kGravitySite)
                     ? guest_fpr_s(ctx, 0)
                     : velm_native_slice_gravity(work.velocity_y, work.gravity, kTerminalSpeed,
                                                 work.velocity_y.address());
        }
        work.velocity_y = vy <= kTerminalSpeed ? kTerminalSpeed : vy;
    }

    // The collision move in its order: height, z, x, the end, then the head and foot probe. The
    // preview may replace each increment.
    static void player_move(std::uint8_t* rdram, guest_context* ctx, const game::section00::velm_object_record& player,
                            const game::section03::velm_object_work& work) {
        namespace s3 = game::section03;
        guest_set_fpr_s(ctx, 24, player.y);
        guest_set_fpr_s(ctx, 0, velm_native_slice_increment(work.velocity_y, work.velocity_y.address()));
        site(rdram, ctx, s3::site::kMoveHeightSite);
        player.y = guest_fpr_s(ctx, 24) + guest_fpr_s(ctx, 0);
        player.z = moved_axis(rdram, ctx, player.z, 22, work.velocity_z, s3::site::kMoveZSite);
        player.x = moved_axis(rdram, ctx, player.x, 26, work.velocity_x, s3::site::kMoveXSite);
        site(rdram, ctx, s3::site::kMoveEndSite);
        site(rdram, ctx, s3::site::kHeadFootProbeSite);
    }

    static float moved_axis(std::uint8_t* rdram, guest_context* ctx, float position, unsigned position_register,
                            const GuestField<float>& velocity, std::uint32_t key) {
        guest_set_fpr_s(ctx, position_register, position);
        guest_set_fpr_s(ctx, 4, velm_native_slice_increment(velocity, velocity.address()));
        site(rdram, ctx, key);
        return position + guest_fpr_s(ctx, 4);
    }

private:
    // Each world's camera yaw at the start of the source tick its slices are in.
    mutable std::map<const std::uint8_t*, float> tick_start_yaw_;
};

}  // namespace preview_test
