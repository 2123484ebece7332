// The projectiles' expiry inside a slice and the reaching grab's end test.
#include "native/preview/projectile_expiry.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/kind105_shot.h"
#include "native/preview/player_projectiles.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_items.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace projectile_expiry {

namespace s0 = game::section00;

constexpr std::uint32_t kExpirySite = game::section03::site::kProjectileExpirySite;
constexpr std::uint32_t kGrabEndSite = game::section03::site::kGrabEndSite;

constexpr std::int32_t kRunGameCode = 0;
constexpr std::int32_t kSkipSpriteStep = 1;
constexpr std::int32_t kLeaveLoop = 2;

constexpr std::int16_t kStagedKind = 83;  // rebuilt with its next stage's model each time it ends
constexpr std::int16_t kLobbedKind = 89;
constexpr std::int16_t kReachingGrab = 105;
constexpr std::int16_t kFirstEndingKind = 92;  // the even kinds from here on end with their animation
constexpr std::int16_t kLastEndingKind = 108;
constexpr std::int16_t kStages = 4;
// The staged shot's stage that lets the player aim again.
constexpr std::int16_t kFreeingStage = 2;
constexpr std::uint32_t kModelPart = 0;

std::uint32_t reg32(const guest_context* ctx, int r) { return static_cast<std::uint32_t>(ctx->r[r]); }

bool running_with_slice(std::uint8_t* rdram) {
    return native_gameplay_preview_running(rdram) && native_time::native_time_current_slice() != nullptr;
}

bool ends_with_its_animation(std::int16_t kind) {
    return kind == kLobbedKind || (kind >= kFirstEndingKind && kind <= kLastEndingKind && kind % 2 == 0);
}

// The model simulation saw the model's animation pass its end in this tick.
bool sampled_this_tick(const GuestMemory& mem, std::uint32_t object) {
    return native_model::native_model_wrapped_this_tick(native_model::native_model_simulation(),
                                                        mem.u32(object + velm_object_record::kPartHandles)) != nullptr;
}

// The projectile in s1 and its work block in s0, as the projectile update hands them over.
struct Projectile {
    std::uint8_t* rdram;
    const guest_context* ctx;
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;

    GuestCall on_copy(guest_context& copy) const {
        native_session::native_copy_guest_context(&copy, ctx);
        return GuestCall{rdram, &copy};
    }
    bool animation_ended() const {
        guest_context copy;
        if (on_copy(copy).arg(object).arg(kModelPart).call_at(s0::fn::velm_object_part_anim_ended).v0() != 0) {
            return true;
        }
        return sampled_this_tick(mem, object);
    }
    void release(std::uint32_t flags) const {
        guest_context copy;
        on_copy(copy).arg(object).arg(flags).call_at(s0::fn::velm_object_release_resources);
    }
    void free_the_aim() const {
        guest_context copy;
        on_copy(copy).call_at(game::section03::fn::velm_player_projectile_lock_clear);
    }
    void build_stage(std::int16_t stage) const {
        const auto entry = static_cast<std::uint32_t>(static_cast<std::int32_t>(stage));
        guest_context copy;
        on_copy(copy).arg(object).arg(kModelPart).arg(entry).call_at(s0::fn::velm_object_part_create_model);
        on_copy(copy).arg(object).arg(kModelPart).arg(entry).call_at(s0::fn::velm_object_part_set_animation);
    }
    bool freed() const { return mem.s32(object + velm_object_record::kState) == 0; }
};

// The preview runs the grab for the slice itself; a grab that let go in the slice that ends the
// tick is set up again on the game's road.
std::int32_t grab_expiry(const Projectile& p) {
    native_run_kind105_routine(p.rdram, p.ctx, p.object, p.work);
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (p.freed() && slice != nullptr && slice->ends_source_tick()) {
        initialize_player_projectiles(p.rdram, p.ctx);
    }
    if (!running_with_slice(p.rdram)) {
        return kLeaveLoop;
    }
    return p.freed() ? kSkipSpriteStep : kRunGameCode;
}

std::int32_t animation_expiry(const Projectile& p, std::int16_t kind) {
    if (!p.animation_ended()) {
        return kRunGameCode;
    }
    if (kind == kLobbedKind && (p.mem.s16(velm_object_work{p.mem, p.work}.counter[1].address()) != 10 ||
                                p.mem.s16(velm_object_work{p.mem, p.work}.counter[2].address()) == 4)) {
        p.free_the_aim();
    }
    p.release(s0::objects::kReleaseEverything);
    return running_with_slice(p.rdram) ? kSkipSpriteStep : kLeaveLoop;
}

// Each end of its animation takes the staged shot to its next stage; after the last it is gone.
std::int32_t staged_expiry(const Projectile& p) {
    if (!p.animation_ended()) {
        return kRunGameCode;
    }
    const auto stage = static_cast<std::int16_t>(p.mem.s16(velm_object_work{p.mem, p.work}.counter[0].address()) + 1);
    p.mem.set_s16(velm_object_work{p.mem, p.work}.counter[0].address(), stage);
    if (stage >= kStages) {
        p.release(s0::objects::kReleaseEverything);
        return kSkipSpriteStep;
    }
    p.release(s0::objects::kReleaseParts);
    p.build_stage(stage);
    velm_object_work{p.mem, p.work}.collision_box = stage;
    if (stage == kFreeingStage) {
        p.free_the_aim();
    }
    return running_with_slice(p.rdram) ? kRunGameCode : kLeaveLoop;
}

std::int32_t expiry(std::uint8_t* rdram, const guest_context* ctx) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!native_gameplay_preview_running(rdram) || slice == nullptr) {
        return kLeaveLoop;
    }
    const GuestMemory mem{rdram};
    const Projectile p{rdram, ctx, mem, reg32(ctx, reg::s1), reg32(ctx, reg::s0)};
    const std::int16_t kind = mem.s16(velm_object_work{mem, p.work}.kind.address());
    if (kind == kReachingGrab) {
        return grab_expiry(p);
    }
    if (!ends_with_its_animation(kind) && kind != kStagedKind) {
        return kRunGameCode;
    }
    // A shot's animation ends once per tick, so only the slice that ends the tick may see it end.
    if (!slice->ends_source_tick()) {
        return kRunGameCode;
    }
    return kind == kStagedKind ? staged_expiry(p) : animation_expiry(p, kind);
}

// Only the preview's own run of the grab in a slice asks; the game's pass over the grabs tests the
// end itself.
std::int32_t grab_end(std::uint8_t* rdram, const guest_context* ctx) {
    const GameplayPreviewState& state = preview_state();
    if (!state.kind105_routine_pass || state.kind105_pass || native_time::native_time_current_slice() == nullptr) {
        return 0;
    }
    return sampled_this_tick(GuestMemory{rdram}, reg32(ctx, reg::s1)) ? 1 : 0;
}

}  // namespace projectile_expiry

using namespace projectile_expiry;

std::optional<std::int32_t> native_preview_projectile_expiry_site(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site) {
    if (site == kGrabEndSite) {
        return grab_end(rdram, ctx);
    }
    if (site != kExpirySite || !preview_state().projectiles_pass) {
        return std::nullopt;
    }
    return expiry(rdram, ctx);
}

}  // namespace velm::native_preview
