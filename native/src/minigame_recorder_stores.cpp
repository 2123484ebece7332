#include "minigame_recorder_stores.h"
#include "native/game_ram.h"

#include "native/minigame_store.h"
#include "native/ordinary_camera.h"

#include "game/section00/resource_manager.h"
#include "game/section03/player_update.h"
#include "game/section21/addresses.h"
#include "game/section22/hook_sites.h"
#include "game/section23/hook_sites.h"
#include "game/section24/addresses.h"
#include "game/section24/camera_leave.h"
#include "game/section26/addresses.h"
#include "game/section27/addresses.h"
#include "game/section28/addresses.h"
#include "game/section29/addresses.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <utility>

using game::section00::velm_object_record;

namespace velm::native_time {

namespace {

namespace section = minigame_section;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Site {
    std::uint32_t section;
    std::uint32_t address;
};

// Stores whose site is instrumented untracked but that the minigame moves every tick.
constexpr Site kForcedTracked[] = {
    {section::k21, game::section21::site::kVelocityStoreX},  {section::k21, game::section21::site::kVelocityStoreZ},
    {section::k24, game::section24::site::kShotMoveStoreX},  {section::k24, game::section24::site::kShotMoveStoreZ},
    {section::k24, game::section24::site::kActorMoveStoreX}, {section::k24, game::section24::site::kActorMoveStoreZ},
};

// The two section-21 stores of an object's position that add its velocity: x (k = 1) and z (k = 0).
constexpr std::uint32_t kVelocityStoreX = game::section21::site::kVelocityStoreX;
constexpr std::uint32_t kVelocityStoreZ = game::section21::site::kVelocityStoreZ;

struct YawSite {
    std::uint32_t section;
    std::uint32_t address;
    bool behind;  // the camera looks from behind the player: the target turns by half a circle
};
constexpr YawSite kCameraYaws[] = {
    {section::k21, game::section21::site::kBehindYawStore, true},
    {section::k21, game::section21::site::kFrontYawStore, false},
    {section::k22, game::section22::site::kFollowYawStore, true},
    {section::k22, game::section22::site::kPullInYawStore, false},
};

struct Bounds {
    std::uint32_t section;
    std::uint32_t address;
    double lower;
    double upper;
    bool clamp;
};
constexpr Bounds kStoreBounds[] = {
    {section::k22, game::section22::site::kSwingFallStore, -40, 40, true},
    {section::k22, game::section22::site::kSwingRiseStore, -40, 40, true},
    {section::k22, game::section22::site::kSwingFallOutStore, -40, 40, true},
    {section::k22, game::section22::site::kSwingRiseOutStore, -40, 40, true},
    {section::k22, game::section22::site::kZoomDistanceStore, 300, kInf, true},
    {section::k22, game::section22::site::kZoomPitchStore, 10, kInf, true},
    {section::k22, game::section22::site::kPullInDistanceStore, -kInf, 300, true},
    {section::k22, game::section22::site::kDriveLagStore, -kInf, 40, true},
    {section::k22, game::section22::site::kCoastLagStore, 0, kInf, true},
    {section::k23, game::section23::site::kZoomDistanceStore, 1300, kInf, true},
    {section::k23, game::section23::site::kZoomPitchStore, 30, kInf, true},
    {section::k23, game::section23::site::kThrownScaleStores, -kInf, 1, false},
    {section::k23, game::section23::site::kThrownScaleStores + 4, -kInf, 1, false},
    {section::k23, game::section23::site::kThrownScaleStores + 8, -kInf, 1, false},
    {section::k23, game::section23::site::kLaneStore, -250, 250, true},
    {section::k23, game::section23::site::kGlideViewXStore, 0, kInf, true},
    {section::k23, game::section23::site::kTargetXStore, 80, kInf, false},
    {section::k26, game::section26::site::kTargetCubeHeightStore, -kInf, 200, false},
    {section::k27, game::section27::site::kCompanionDistanceStore, 300, kInf, false},
    {section::k29, game::section29::site::kCompanionDistanceStore, 400, kInf, false},
    {section::k24, game::section24::kZoomPitchStore, 25, kInf, false},
    {section::k24, game::section24::kZoomDistanceStore, 400, kInf, false},
    {section::k24, game::section24::kZoomHeightStore, -kInf, 60, true},
    {section::k28, game::section28::site::kFallSpeedStore, -50, kInf, true},
    {section::k28, game::section28::site::kActorHeightStore, 0, kInf, true},
};

// The twins' flight stores a thrown object's y last of its position, at +4 of the object record.
constexpr Site kThrownHeightStores[] = {{section::k27, game::section27::site::kThrownHeightStore},
                                        {section::k29, game::section29::site::kThrownHeightStore}};

// The section-28 stores of an object's position that copy it from the object's own +0x9C.
constexpr auto& kCopiedPositions = game::section28::site::kCopiedPositionStores;

constexpr std::uint32_t kCameraYawFirst = game::section03::kCameraHeading;  // camera 0's yaw (+0x1C)
constexpr std::uint32_t kPlayerYaw = 0x804B1DAC;                            // +0x10 of object record 1

bool at(const Site& site, const MinigameStoreSite& call) {
    return site.section == call.section && site.address == call.address;
}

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

// The walls the section-21 box contacts keep an axis of a racer within on the current course: the
// overlap of its boundary boxes on the axis (x for k = 1, z for k = 0), none without one.
std::optional<std::pair<double, double>> course_walls(const GuestMemory& mem, std::uint32_t k) {
    namespace s21 = game::section21;
    constexpr std::uint32_t kBoxCount = (s21::kCourseFirstBox - s21::kCourseBoxes) / s21::kCourseBoxSize;
    const std::int16_t course = mem.s16(s21::kCourse);
    if (course < 0 || course > 3) {
        return std::nullopt;
    }
    double lower = -kInf;
    double upper = kInf;
    bool walled = false;
    for (auto j = static_cast<std::uint32_t>(mem.s16(s21::kCourseFirstBox + 2 * static_cast<std::uint32_t>(course)));
         j < kBoxCount; ++j) {
        const s21::velm_s21_course_box box{mem, s21::kCourseBoxes + s21::kCourseBoxSize * j};
        const auto clear = [](const GuestField<float>& bound) {
            return std::bit_cast<std::uint32_t>(bound.get()) == 0;
        };
        if (clear(box.x_min) && clear(box.x_max) && clear(box.z_min) && clear(box.z_max)) {
            break;
        }
        if (box.kind == s21::kBoundaryBoxKind) {
            lower = std::max(lower, static_cast<double>(k == 1 ? box.x_min : box.z_min));
            upper = std::min(upper, static_cast<double>(k == 1 ? box.x_max : box.z_max));
            walled = true;
        }
    }
    if (!walled || !(lower <= upper)) {
        return std::nullopt;
    }
    return std::pair{lower, upper};
}

std::uint32_t variable_at(MinigameRecorder& recorder, std::uint8_t* rdram, std::uint32_t address) {
    return native_minigame_variable_node(minigame_recorder_store(recorder), address, GuestMemory{rdram}.f32(address));
}

// The section-21 position update adds the object's velocity unless the flags hold it still.
bool accumulate_velocity(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                         const MinigameStoreSite& site, std::uint32_t ea, float value,
                         const MinigameObjectSample& sample) {
    if (site.section != section::k21 || (site.address != kVelocityStoreX && site.address != kVelocityStoreZ)) {
        return false;
    }
    const std::uint32_t k = site.address == kVelocityStoreX ? 1 : 0;
    const auto s0 = static_cast<std::uint32_t>(ctx->r[16]);
    const GuestMemory mem{rdram};
    // s0 points at the racer whose body the store moves.
    const game::section21::velm_s21_player racer{mem, s0};
    if (!native_game_ram::inside(s0, 4, game::section21::kPlayerSize) || sample.object == 0 ||
        ea != sample.object + velm_object_record::kWorldPosition + 8 - 8 * k ||
        (racer.contact_bits & (k == 1 ? 0x3u : 0xCu)) != 0) {
        return false;
    }
    const std::uint32_t increment = native_minigame_operation_node(
        minigame_recorder_store(recorder), MinigameOp::add,
        variable_at(recorder, rdram, (k == 1 ? racer.thrust_x : racer.thrust_z).address()),
        variable_at(recorder, rdram, (k == 1 ? racer.slide_x : racer.slide_z).address()));
    native_minigame_accumulate_store(minigame_recorder_store(recorder), ea, increment, value, sample);
    // The box contacts stop a racer on the course's wall within the tick: so does its presentation.
    if (const auto walls = course_walls(mem, k)) {
        native_minigame_bound_store(minigame_recorder_store(recorder), ea, walls->first, walls->second, true);
    }
    return true;
}

// A camera that turns towards its player's heading a fraction of the gap per tick.
bool turn_camera(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx, const MinigameStoreSite& site,
                 std::uint32_t ea, float value, const MinigameObjectSample& sample) {
    const YawSite* row = nullptr;
    for (const YawSite& candidate : kCameraYaws) {
        if (candidate.section == site.section && candidate.address == site.address) {
            row = &candidate;
        }
    }
    const auto player = static_cast<std::uint32_t>(ctx->r[5]);
    if (row == nullptr || site.tag != 2 || ea < kCameraYawFirst || ea - kCameraYawFirst > 179 ||
        (ea - native_camera::kCameraRecords) % native_camera::kCameraRecordSize != 28 || player >= 4) {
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
    std::uint32_t target = variable_at(recorder, rdram, heading);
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
void hold_landing_throw(MinigameExpressionStore& store, std::uint8_t* rdram, const MinigameStoreSite& site,
                        std::uint32_t ea) {
    const bool height_store = std::any_of(std::begin(kThrownHeightStores), std::end(kThrownHeightStores),
                                          [&](const Site& s) { return at(s, site); });
    const std::uint32_t object = ea - 4;
    if (height_store && minigame_object_start(object) &&
        GuestMemory{rdram}.f32(object + velm_object_record::kView + 8) < 0.0f) {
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
    if (site.section == section::k28 && in_object_position(ea) && !dbl) {
        for (const std::uint32_t copy : kCopiedPositions) {
            if (site.address == copy &&
                static_cast<std::uint32_t>(raw) == mem.u32(ea + velm_object_record::kWorldPosition)) {
                node = variable_at(recorder, rdram, ea + velm_object_record::kWorldPosition);
            }
        }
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
    std::uint32_t tag = site.tag;
    for (const Site& forced : kForcedTracked) {
        if (at(forced, site)) {
            tag = 1;
        }
    }
    if (site.section == section::k21 && (site.address == kVelocityStoreX || site.address == kVelocityStoreZ)) {
        const auto s0 = static_cast<std::uint32_t>(ctx->r[16]);
        native_minigame_retarget_variable(store, node, s0 + (site.address == kVelocityStoreX ? 80 : 88), ea);
    }
    if (accumulate_velocity(recorder, rdram, ctx, site, ea, single, sample) ||
        turn_camera(recorder, rdram, ctx, site, ea, single, sample)) {
        return;
    }
    const auto type =
        site.owner != 0 && sample.object == 0 ? MinigameStoreType::untracked : static_cast<MinigameStoreType>(tag);
    native_minigame_record_store(store, ea, node, single, type, sample);
    for (const Bounds& bounds : kStoreBounds) {
        if (bounds.section == site.section && bounds.address == site.address) {
            native_minigame_bound_store(store, ea, bounds.lower, bounds.upper, bounds.clamp);
        }
    }
    hold_landing_throw(store, rdram, site, ea);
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
