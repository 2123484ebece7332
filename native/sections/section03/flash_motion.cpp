// The flash effect's motion sites.
#include "native/preview/flash_motion.h"

#include "native/model_simulation.h"
#include "native/preview/pickup_motion.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"
#include "object_update_sites.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_collection.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace flash_motion {

namespace s3 = game::section03;

// The flash routine's sites and the object update's three position steps.
namespace flash_site {
constexpr std::uint32_t kActiveTest = s3::fn::velm_burst_piece_fly;
constexpr std::uint32_t kCapture = s3::site::kBurstFlyStartSite;
constexpr std::uint32_t kAngle = s3::site::kBurstAngleSite;
constexpr std::uint32_t kSineArgument = s3::site::kBurstSineArgumentSite;
constexpr std::uint32_t kSineRadius = s3::site::kBurstSineRadiusSite;
constexpr std::uint32_t kCosineArgument = s3::site::kBurstCosineArgumentSite;
constexpr std::uint32_t kCosineRadius = s3::site::kBurstCosineRadiusSite;
constexpr std::uint32_t kRadius = s3::site::kBurstRadiusSite;
constexpr std::uint32_t kRising = s3::site::kBurstRisingSite;
constexpr std::uint32_t kShrink = s3::site::kBurstShrinkSite;
constexpr std::uint32_t kEnd = s3::site::kBurstEndSite;
constexpr std::uint32_t kSpeedSettle = s3::site::kBurstFallSite;
constexpr std::uint32_t kScale = s3::site::kBurstGrowSite;
constexpr std::uint32_t kGrowBase = s3::site::kBurstGrownSite;
constexpr std::uint32_t kGrow = s3::site::kBurstPartGrowSite;
constexpr std::uint32_t kContinuation = s3::site::kBurstFlyExitSite;
constexpr std::uint32_t kMoveX = object_update_site::kMoveX;
constexpr std::uint32_t kMoveY = object_update_site::kMoveY;
constexpr std::uint32_t kMoveZ = object_update_site::kMoveZ;
}  // namespace flash_site

constexpr std::uint32_t kFlashPerFrame = s3::fn::velm_burst_piece_update;
using game::section00::kNoPart;
constexpr float kFallLimit = -48.0f;
constexpr double kTurnPerTick = 30.0;
constexpr double kRadiusPerTick = 5.0;
constexpr double kHopDownPerTick = -5.0;

std::array<std::uint32_t, 9> change_tuple(const GuestMemory& mem, std::uint32_t object, std::uint32_t work) {
    return {static_cast<std::uint32_t>(
                static_cast<std::int32_t>(mem.s16(velm_object_work{mem, work}.counter[0].address()))),
            mem.u32(velm_object_work{mem, work}.value[5].address()),
            mem.u32(velm_object_work{mem, work}.target_scale.address()),
            mem.u32(velm_object_record{mem, object}.scale_x.address()),
            mem.u32(velm_object_work{mem, work}.velocity_y.address()),
            mem.u32(velm_object_work{mem, work}.gravity.address()),
            mem.u32(velm_object_work{mem, work}.counter[8].address()),
            mem.u32(velm_object_work{mem, work}.spawn_point.address()),
            mem.u32(velm_object_work{mem, work}.home_y.address())};
}

double wrapped_angle(const FlashMotionRecord& record, double k) {
    double angle = static_cast<double>(record.a0) + kTurnPerTick * k;
    if (angle >= 360.0) {
        angle -= 360.0;
    } else if (angle < 0.0) {
        angle += 360.0;
    }
    return angle;
}

bool same_period(const FlashMotionRecord& record, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                 const SimulationSlice& slice) {
    return record.valid && record.object == object && record.work == work && record.model == model &&
           record.registration_serial == model_serial(model) &&
           record.animation_serial ==
               native_model::native_model_animation_serial(native_model::native_model_simulation(), model) &&
           record.generation == preview_state().generation && record.tick_index == slice.tick_index &&
           record.tick_length == slice.tick_length;
}

void capture(const GuestMemory& mem, FlashMotionRecord& record, std::uint32_t object, std::uint32_t work,
             std::uint32_t model, std::uint32_t slot, const SimulationSlice& slice) {
    if (same_period(record, object, work, model, slice) && record.continuation == slice.offset &&
        record.change == change_tuple(mem, object, work) &&
        mem.u32(object + velm_object_record::kWorldPositionY) == std::bit_cast<std::uint32_t>(record.y)) {
        return;
    }
    record = FlashMotionRecord{};
    record.object = object;
    record.work = work;
    record.model = model;
    record.registration_serial = model_serial(model);
    record.animation_serial =
        native_model::native_model_animation_serial(native_model::native_model_simulation(), model);
    record.generation = preview_state().generation;
    record.tick_index = slice.tick_index;
    record.tick_length = slice.tick_length;
    record.start = record.continuation = slice.offset;
    record.a0 = static_cast<float>(mem.s16(velm_object_work{mem, work}.counter[0].address()));
    record.b0 = velm_object_work{mem, work}.value_float[5];
    record.c0 = mem.f32(velm_object_work{mem, work}.target_scale.address());
    record.s0 = mem.f32(velm_object_record{mem, object}.scale_x.address());
    record.v0 = mem.f32(velm_object_work{mem, work}.velocity_y.address());
    record.g0 = mem.f32(velm_object_work{mem, work}.gravity.address());
    record.y0 = record.y = mem.f32(object + velm_object_record::kWorldPositionY);
    record.inactive_at_capture = flash_motion_tables().inactive[slot];
    record.change = change_tuple(mem, object, work);
    record.valid = true;
    for (const float value : {record.a0, record.b0, record.c0, record.s0, record.v0, record.g0, record.y0}) {
        if (!std::isfinite(value)) {
            throw std::logic_error("Nonfinite flash motion baseline");
        }
    }
}

int answer(std::uint8_t* rdram, guest_context* regs, FlashMotionRecord& record, std::uint32_t key,
           const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const double k =
        static_cast<double>(slice.offset + slice.duration - record.start) / static_cast<double>(slice.tick_length);
    switch (key) {
        case flash_site::kAngle: {
            const auto angle = static_cast<float>(wrapped_angle(record, k));
            regs->f[0].fl = angle;
            regs->f[12].fl = angle;
            regs->f[2].fl = 360.0f;
            regs->f[14].fl = static_cast<float>(kTurnPerTick);
            return 1;
        }
        case flash_site::kSineArgument:
        case flash_site::kCosineArgument:
            regs->f[12].d = static_cast<double>(static_cast<float>(wrapped_angle(record, k)));
            return 0;
        case flash_site::kSineRadius:
        case flash_site::kCosineRadius:
            regs->f[2].fl = record.inactive_at_capture != 0
                                ? static_cast<float>(k * record.b0)
                                : static_cast<float>((k - 1.0) * kRadiusPerTick + record.b0);
            return 0;
        case flash_site::kRadius:
            regs->f[0].fl = static_cast<float>(record.b0 + kRadiusPerTick * k);
            return 1;
        case flash_site::kRising:
            regs->f[4].fl = record.v0;
            return 0;
        case flash_site::kShrink:
            regs->f[0].d = static_cast<double>(record.c0) - k * regs->f[2].d;
            return 1;
        case flash_site::kEnd:
            return preview_state().objects_pass || !slice.ends_source_tick() ? 1 : 0;
        case flash_site::kSpeedSettle: {
            const float end_speed =
                slice.ends_source_tick()
                    ? native_pickup_settle_query(rdram, regs, record.object, record.work, record.y0, record.v0, 0)
                          .vertical_speed
                    : std::max(record.v0 - record.g0, kFallLimit);
            const double v = record.v0;
            mem.set_f32(velm_object_work{mem, record.work}.velocity_y.address(),
                        static_cast<float>(v + (static_cast<double>(end_speed) - v) * k));
            return 1;
        }
        case flash_site::kScale:
            regs->f[0].d = k * regs->f[2].d + static_cast<double>(record.s0);
            return 1;
        case flash_site::kGrowBase:
            regs->f[4].fl = record.c0;
            return 0;
        case flash_site::kGrow:
            regs->f[0].d = k * regs->f[2].d + static_cast<double>(record.c0);
            return 1;
        case flash_site::kContinuation:
            record.change = change_tuple(mem, record.object, record.work);
            record.y = mem.f32(record.object + velm_object_record::kWorldPositionY);
            record.continuation = slice.offset + slice.duration;
            return 0;
        case flash_site::kMoveX:
        case flash_site::kMoveZ:
            return 1;
        case flash_site::kMoveY: {
            double moved = 0.0;
            if (record.v0 < 0.0f) {
                moved = kHopDownPerTick * k;
            } else {
                const float target = slice.ends_source_tick()
                                         ? mem.f32(velm_object_work{mem, record.work}.velocity_y.address())
                                         : std::max(record.v0 - record.g0, kFallLimit);
                const double v = record.v0;
                moved = native_time::native_time_kinematic_step(v, static_cast<double>(target) - v, k).displacement;
            }
            regs->f[0].fl = static_cast<float>(static_cast<double>(record.y0) + moved);
            regs->f[2].fl = 0.0f;
            record.y = regs->f[0].fl;
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace flash_motion

using namespace flash_motion;

FlashMotionTables& flash_motion_tables() {
    static FlashMotionTables tables;
    return tables;
}

bool native_preview_flash_site(std::uint32_t key) {
    switch (key) {
        case flash_site::kActiveTest:
        case flash_site::kCapture:
        case flash_site::kAngle:
        case flash_site::kSineArgument:
        case flash_site::kSineRadius:
        case flash_site::kCosineArgument:
        case flash_site::kCosineRadius:
        case flash_site::kRadius:
        case flash_site::kRising:
        case flash_site::kShrink:
        case flash_site::kEnd:
        case flash_site::kSpeedSettle:
        case flash_site::kScale:
        case flash_site::kGrowBase:
        case flash_site::kGrow:
        case flash_site::kContinuation:
            return true;
        default:
            return false;
    }
}

int native_preview_flash_motion(std::uint8_t* rdram, guest_context* regs, std::uint32_t key) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        return 0;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::uint32_t work = mem.u32(s3::kCurrentWork);
    if (object_update_site::position_step(key)) {
        if (!native_guest_range_in_rdram(work, s3::kObjectWorkSize) ||
            mem.s16(velm_object_work{mem, work}.kind.address()) != s3::kBurstPieceKind) {
            return 0;
        }
    } else if (!native_preview_flash_site(key)) {
        return 0;
    }
    FlashMotionTables& tables = flash_motion_tables();
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (key == flash_site::kContinuation && slot && mem.s32(object + velm_object_record::kState) == 0 &&
        mem.u32(object + velm_object_record::kWork) == 0 &&
        mem.u32(object + velm_object_record::kPartHandles) == kNoPart) {
        FlashMotionRecord& record = tables.records[*slot];
        if (record.valid && record.object == object && record.work == work &&
            record.generation == preview_state().generation && record.tick_index == slice->tick_index &&
            record.tick_length == slice->tick_length && record.continuation == slice->offset &&
            slice->ends_source_tick()) {
            record.valid = false;
            return 0;
        }
        throw std::logic_error("Unreviewed flash retirement continuation");
    }
    if (object < kWorldObjectRecords || (object - kWorldObjectRecords) % 204 != 0 ||
        mem.u32(object + velm_object_record::kWork) != work ||
        !native_guest_range_in_rdram(work, s3::kObjectWorkSize) ||
        mem.s16(velm_object_work{mem, work}.kind.address()) != s3::kBurstPieceKind ||
        s3::object_kind(mem, s3::kBurstPieceKind).per_frame_routine != kFlashPerFrame ||
        s3::object_kind(mem, s3::kBurstPieceKind).contact_routine != s3::empty_contact::kKind130) {
        throw std::logic_error("Invalid flash motion identity");
    }
    if (!slot) {
        throw std::logic_error("Invalid flash motion slot");
    }
    FlashMotionRecord& record = tables.records[*slot];
    if (key == flash_site::kActiveTest) {
        tables.inactive[*slot] = mem.u8(velm_object_work{mem, work}.first_call.address()) == 0 ? 1 : 0;
        return 0;
    }
    if (key == flash_site::kContinuation && mem.s32(object + velm_object_record::kState) == 0) {
        record.valid = false;
        return 0;
    }
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    if (model_serial(model) == 0) {
        throw std::logic_error("Unregistered flash motion model");
    }
    if (key == flash_site::kCapture) {
        capture(mem, record, object, work, model, *slot, *slice);
        return 0;
    }
    if (!same_period(record, object, work, model, *slice)) {
        if (object_update_site::position_step(key)) {
            return 0;
        }
        throw std::logic_error("Stale flash motion period");
    }
    return answer(rdram, regs, record, key, *slice);
}

}  // namespace velm::native_preview
