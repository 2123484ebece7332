#include "minigame_recorder_stores.h"
#include "native/game_ram.h"

#include "native/minigame_store.h"
#include "native/ordinary_camera.h"

#include "game/section00/camera.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <span>

using game::section00::velm_object_record;

namespace velm::native_time {

namespace {

// Where a section has no home, it has no terms of its own.
const MinigameSectionHome kNoHome{};

const MinigameSectionHome& home_of(std::uint32_t section) {
    const MinigameSectionHome* home = native_minigame_section_home(section);
    return home != nullptr ? *home : kNoHome;
}

bool listed(std::span<const std::uint32_t> sites, std::uint32_t address) {
    return std::find(sites.begin(), sites.end(), address) != sites.end();
}

// The players' bodies are object records 1 to 4; a body's heading is its rotation about y.
constexpr std::uint32_t kPlayerYaw =
    game::section00::objects::record(1) + game::section00::velm_object_record::rotation_offset(1);

bool in_object_position(std::uint32_t ea) {
    if (ea < kMinigameObjectTable || ea >= kMinigameObjectTable + kMinigameObjectSize * kMinigameObjectCount) {
        return false;
    }
    return (ea - kMinigameObjectTable) % kMinigameObjectSize < 12;
}

// One step of 360 into [0, 360).
double one_turn(double angle) {
    if (angle >= 360.0) {
        return angle - 360.0;
    }
    return angle < 0.0 ? angle + 360.0 : angle;
}

// Whether the store goes to the yaw of one of the camera records.
bool camera_yaw(std::uint8_t* rdram, std::uint32_t ea) {
    using native_camera::kCameraRecords;
    using native_camera::kCameraRecordSize;
    if (ea < kCameraRecords || ea - kCameraRecords >= kCameraRecordSize * native_camera::kCameraCount) {
        return false;
    }
    const std::uint32_t camera = ea - (ea - kCameraRecords) % kCameraRecordSize;
    return ea == game::section00::velm_camera{GuestMemory{rdram}, camera}.yaw.address();
}

// A camera that turns towards its player's heading a fraction of the gap per tick.
bool turn_camera(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx, const MinigameSectionHome& home,
                 const MinigameStoreSite& site, std::uint32_t ea, float value, const MinigameObjectSample& sample) {
    const MinigameCameraYawSite* row = nullptr;
    for (const MinigameCameraYawSite& candidate : home.camera_yaws) {
        if (candidate.address == site.address) {
            row = &candidate;
        }
    }
    const auto player = static_cast<std::uint32_t>(ctx->r[5]);
    if (row == nullptr || site.tag != 2 || !camera_yaw(rdram, ea) || player >= 4) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t heading = kPlayerYaw + kMinigameObjectSize * player;
    double gap = one_turn(360.0 - mem.f32(heading) + (row->behind ? 180.0 : 0.0));
    gap = one_turn(gap + mem.f32(ea));
    if (gap > 180.0) {
        gap = one_turn(360.0 - gap);
    }
    const double rate = gap > 90.0 ? 1.0 / 30.0 : 1.0 / 15.0;
    std::uint32_t target = native_minigame_variable_at(recorder, rdram, heading);
    if (row->behind) {
        target =
            native_minigame_operation_node(minigame_recorder_store(recorder), MinigameOp::add, target,
                                           native_minigame_constant_node(minigame_recorder_store(recorder), 180.0));
    }
    native_minigame_turn_store(minigame_recorder_store(recorder), ea, target, value, rate, sample);
    return true;
}

// A throw the tick took below depth 0 lands at the next tick where it stands, without another step:
// its frames hold the tick's position.
void hold_landing_throw(MinigameExpressionStore& store, std::uint8_t* rdram, const MinigameSectionHome& home,
                        const MinigameStoreSite& site, std::uint32_t ea) {
    const std::uint32_t object = ea - 4;
    if (listed(home.thrown_height_stores, site.address) && minigame_object_start(object) &&
        GuestMemory{rdram}.f32(object + velm_object_record::kViewZ) < 0.0f) {
        native_minigame_forget_bytes(store, object, 12);
    }
}

}  // namespace

void native_minigame_float_store(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                                 const MinigameStoreSite& site, bool dbl, unsigned rt, std::uint32_t ea) {
    const std::uint32_t bytes = dbl ? 8 : 4;
    if (!native_game_ram::inside(ea, 4, bytes)) {
        return;
    }
    MinigameExpressionStore& store = minigame_recorder_store(recorder);
    std::uint32_t node = native_minigame_fpr_node(recorder, ctx, rt, dbl);
    const std::uint64_t raw = dbl ? ctx->f[rt].u64 : *guest_fpr_s_ptr(ctx, rt);
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(raw));
    const GuestMemory mem{rdram};
    const MinigameSectionHome& home = home_of(site.section);
    if (in_object_position(ea) && !dbl && listed(home.copied_position_stores, site.address) &&
        static_cast<std::uint32_t>(raw) == mem.u32(ea + velm_object_record::kWorldPosition)) {
        node = native_minigame_variable_at(recorder, rdram, ea + velm_object_record::kWorldPosition);
    }
    if (minigame_stack_address(recorder, ea, bytes)) {
        recorder.stack_shadow[ea] = {node, raw, static_cast<std::uint8_t>(dbl ? 1 : 0)};
        if (dbl && ctx->fr_mode == 0) {
            recorder.double_shadow[ea] = {recorder.fpr[rt], rt < 31 ? recorder.fpr[rt + 1] : MinigameRegisterShadow{}};
        }
    }
    // Doubles are the maths' own temporaries: never tracked stores.
    if (dbl) {
        return;
    }
    const MinigameObjectSample sample = native_minigame_sample_object(rdram, ea, site.owner, store.generation);
    const std::uint32_t tag = listed(home.forced_tracked, site.address) ? 1 : site.tag;
    if ((home.float_store_term != nullptr &&
         home.float_store_term(recorder, rdram, ctx, site, node, ea, single, sample)) ||
        turn_camera(recorder, rdram, ctx, home, site, ea, single, sample)) {
        return;
    }
    const auto type =
        site.owner != 0 && sample.object == 0 ? MinigameStoreType::untracked : static_cast<MinigameStoreType>(tag);
    native_minigame_record_store(store, ea, node, single, type, sample);
    for (const MinigameStoreBounds& bounds : home.store_bounds) {
        if (bounds.address == site.address) {
            native_minigame_bound_store(store, ea, bounds.lower, bounds.upper, bounds.clamp);
        }
    }
    hold_landing_throw(store, rdram, home, site, ea);
}

void native_minigame_integer_store(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                                   const MinigameStoreSite& site, std::uint32_t bytes, unsigned rt, std::uint32_t ea) {
    if (!native_game_ram::inside(ea, 1, 1)) {
        return;
    }
    const MinigameRegisterShadow s = native_minigame_gpr_shadow(recorder, ctx, rt);
    MinigameExpressionStore& store = minigame_recorder_store(recorder);
    if (bytes != 4 || s.node == 0 || s.flag != 0) {
        native_minigame_forget_bytes(store, ea, bytes);
        for (std::uint32_t i = 0; i < bytes; ++i) {
            const std::uint32_t byte = ea + i;
            recorder.stack_shadow.erase(byte & ~3u);
            recorder.double_shadow.erase(byte & ~7u);
            recorder.double_shadow.erase((byte & ~3u) - 4);
        }
        return;
    }
    if (minigame_stack_address(recorder, ea, 4)) {
        recorder.stack_shadow[ea] = s;
    }
    const auto word = static_cast<std::uint32_t>(s.raw);
    native_minigame_record_store(store, ea, s.node, std::bit_cast<float>(word),
                                 static_cast<MinigameStoreType>(site.tag),
                                 native_minigame_sample_object(rdram, ea, site.owner, store.generation));
}

}  // namespace velm::native_time
