// The racers on their course. A body stands on the surface the collision query finds under it,
// or on the one above where the query says so, takes that surface's attribute and leans with its
// plane; its facing is left alone. Each view's camera zooms in during the set-up, follows behind
// through the countdown and from then on turns to the front of the winner alone.
#include "game/section21/course_contact.h"

#include "driving_steps.h"
#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section21/addresses.h"
#include "game/section21/race_state.h"
#include "game/section21/view_cameras.h"
#include "race_steps.h"
#include "runtime/fatal.h"

using namespace game::section21;
namespace s0 = game::section00;

// ---- the view camera step ----------------------------------------------------------------------

namespace camera_step_blocks {
constexpr std::uint32_t kCameraJumps = 0x801CC760;
constexpr std::uint32_t kPhaseCases = 6;
constexpr std::uint32_t kIntro = 0x58;
constexpr std::uint32_t kRacePhases = 0x68;
constexpr std::uint32_t kFollow = 0xA8;
constexpr std::uint32_t kExit = 0xB0;
constexpr std::int32_t kFrame = 24;
constexpr std::int32_t kLeader = 1;
}  // namespace camera_step_blocks

void velm_s21_mini_801C5B64(std::uint8_t* rdram, guest_context* ctx) {
    using namespace camera_step_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_mini_801C5B64);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr phase = r.lh(reg::t6, kPhase);
    const Gpr v = r.let(reg::a1, moved(r.gpr(reg::a0)));
    // The camera of view v: 4v + 16v + 32v from the first record.
    Gpr scaled = r.let(reg::t7, v << 2);
    r.let(reg::t8, v << 4);
    scaled = scaled + r.gpr(reg::t8);
    r.let(reg::t8, v << 5);
    scaled = scaled + r.gpr(reg::t8);
    const Gpr records = address_of(r, reg::t9, s0::kSceneRecords);
    r.let(reg::a0, scaled + records);
    const Gpr in_table = r.unreported_result(reg::at, phase.u32() < kPhaseCases ? 1 : 0);  // sltiu
    if (!r.branch(in_table.u32() == 0, kExit)) {
        const Gpr offset = r.let(reg::t0, phase << 2);
        Gpr entry = r.lui(reg::at, mips::high(kCameraJumps));
        entry = entry + offset;
        r.lw(reg::t0, mips::low(kCameraJumps), entry);
        // jr t0: the table's targets are compiled in.
        r.jump(phase.u32() == kPhaseSetUpWait ? kIntro : phase.u32() == kPhaseCountdown ? kFollow : kRacePhases);
        switch (phase.u32()) {
            case kPhaseSetUpWait:
                r.call(fn::velm_s21_camera_intro_zoom, velm_s21_camera_intro_zoom, CallFlag::kept);
                r.jump(kExit);
                break;
            case kPhaseCountdown:
                r.jal(fn::velm_s21_camera_follow_behind, velm_s21_camera_follow_behind);
                break;
            case kPhaseRace:
            case kPhaseFinish:
            case kPhaseResults:
            case kPhaseLeave: {
                const Gpr record = player_record_of(r, reg::v1, v);
                const Gpr place = r.lh(reg::t1, velm_s21_player::kPlace, record);
                const Gpr leader = r.li(reg::at, kLeader);
                if (!r.branch(place.u32() != leader.u32(), kFollow)) {
                    r.call(fn::velm_s21_camera_turn_to_front, velm_s21_camera_turn_to_front, CallFlag::kept);
                    r.jump(kExit);
                } else {
                    r.jal(fn::velm_s21_camera_follow_behind, velm_s21_camera_follow_behind);
                }
                break;
            }
            default:
                switch_error("velm_s21_mini_801C5B64", fn::velm_s21_mini_801C5B64, kCameraJumps);
        }
    }
    // Every path meets here, where the follow camera's call returns.
    r.at(kExit);
    r.call_hook(fn::velm_s21_camera_follow_behind, CallFlag::kept);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// ---- the ground step ---------------------------------------------------------------------------

namespace ground_blocks {
// The collision query's results: below, above, and whether to stand on the one above.
constexpr std::uint32_t kBelow = s0::collision::kGroundResult;
constexpr std::uint32_t kAbove = s0::collision::kCeilingResult;
constexpr std::uint32_t kStandAbove = s0::collision::kStatus;
constexpr std::uint32_t kResultHeight = 0x00;
constexpr std::uint32_t kResultPlane = 0x04;
constexpr std::uint32_t kResultSurface = 0x14;

constexpr std::uint32_t kBodyX = s0::velm_object_record::kWorldPosition;
constexpr std::uint32_t kBodyY = s0::velm_object_record::kWorldPositionY;
constexpr std::uint32_t kBodyZ = s0::velm_object_record::kWorldPositionZ;
constexpr std::uint32_t kRotationX = s0::velm_object_record::kRotation;
constexpr std::uint32_t kRotationZ = s0::velm_object_record::kRotationZ;

constexpr std::uint32_t kTrackBody = 1;

constexpr std::uint32_t kChoose = 0x60;
constexpr std::uint32_t kBelowBlock = 0x78;
constexpr std::uint32_t kJoin = 0x84;
constexpr std::uint32_t kHaveSurface = 0xA4;
// The tagged stores' sites.
constexpr std::uint32_t kAboveY = 0x801C7868;
constexpr std::uint32_t kBelowY = 0x801C7874;
constexpr std::uint32_t kTiltX = 0x801C78E0;
constexpr StoreTag kBodyTag{3};

// The frame: the query's z and the tilt's four output pointers from 16, the four outputs from 32.
constexpr std::int32_t kFrame = 56;
constexpr std::int32_t kOutputs = 32;
constexpr std::int32_t kSavedN = kFrame;
}  // namespace ground_blocks

void velm_s21_player_follow_ground(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_blocks;
    const std::uint32_t routine = fn::velm_s21_player_follow_ground;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    // The recorder takes the body from a1 before the first instruction runs.
    const std::uint32_t frame_word = mips::addiu(reg::sp, reg::sp, -kFrame);
    r.step(frame_word, {}, [&] {
        velm_native_minigame_track_object(rdram, ctx, kRomAddress, kTrackBody);
        r.set_gpr(reg::sp, static_cast<std::uint32_t>(ctx->r[reg::sp]) - kFrame);
    });
    r.save(reg::ra, 52);
    r.save(reg::s0, 48);
    const Gpr body = r.let(reg::s0, moved(r.gpr(reg::a1)));
    r.sw(r.gpr(reg::a0), kSavedN, sp);
    r.sw(r.let(reg::t8, sp + (kOutputs + 8)), 24, sp);

    // 1. The query at the body, each coordinate as a double.
    r.let(12, to_double(r.lwc1(4, kBodyX, body)));
    r.let(14, to_double(r.lwc1(6, kBodyY, body)));
    const Double z = r.let(10, to_double(r.lwc1(8, kBodyZ, body)));
    r.call(s0::fn::velm_collision_query_height, velm_collision_query_height, CallFlag::dropped,
           [&] { r.sdc1(z, 16, sp); });

    // 2. The body's height from the surface to stand on.
    const Gpr stand = r.lw(reg::t6, kStandAbove);
    const Gpr above = r.unreported_result(reg::t7, stand.u32() & 1u);  // andi
    r.sw(r.let(reg::t9, sp + (kOutputs + 12)), 28, sp);
    r.sw(r.let(reg::t3, sp + kOutputs), 16, sp);
    r.sw(r.let(reg::t4, sp + (kOutputs + 4)), 20, sp);
    store_site(r, routine, routine + kChoose);
    if (!r.branch(above.u32() == 0, kBelowBlock)) {
        const Single height = r.lwc1(16, kAbove + kResultHeight);
        store_site(r, routine, kAboveY - 4);
        r.jump(kJoin, [&] { r.swc1(height, kBodyY, body, kBodyTag); });
    } else {
        const Single height = r.lwc1(18, kBelow + kResultHeight);
        store_site(r, routine, kBelowY);
        r.swc1(height, kBodyY, body, kBodyTag);
    }

    // 3. The surface of the record chosen the same way, the result word read again.
    r.at(kJoin);
    const Gpr stand_again = r.lw(reg::v0, kStandAbove);
    const Gpr above_again = r.unreported_result(reg::v0, stand_again.u32() & 1u);  // andi
    Gpr result = address_of(r, reg::t2, kBelow);
    if (!r.branch(above_again.u32() == 0, kHaveSurface, [&] { r.lw(reg::a0, kSavedN, sp); })) {
        result = result + static_cast<std::int32_t>(kAbove - kBelow);
    }
    r.at(kHaveSurface);
    const Gpr surface = r.lw(reg::t1, kResultSurface, result);
    const Gpr record = player_record_of(r, reg::v1, r.gpr(reg::a0));
    r.sw(surface, velm_s21_player::kSurface, record);

    // 4. The lean: the tilt of the plane about x and z.
    r.lwc1(12, kResultPlane, result);
    r.lwc1(14, kResultPlane + 4, result);
    r.lw(reg::a2, kResultPlane + 8, result);
    r.lw(reg::a3, kResultPlane + 12, result);
    r.call(s0::fn::velm_vector_tilt_angles, velm_vector_tilt_angles, CallFlag::dropped);
    const Single lean_x = r.lwc1(4, kOutputs, sp);
    const Single lean_z = r.lwc1(6, kOutputs + 8, sp);
    store_site(r, routine, kTiltX);
    r.swc1(lean_x, kRotationX, body, kBodyTag);
    r.swc1(lean_z, kRotationZ, body, kBodyTag);
    r.reload(reg::s0, 48);
    r.reload(reg::ra, 52);
    r.ret([&] { r.release(kFrame); });
}

// ---- the checkpoint zone step ------------------------------------------------------------------

namespace zone_step_blocks {
constexpr std::uint32_t kSearch = 0x8C;
constexpr std::uint32_t kLoop = 0xA0;
constexpr std::uint32_t kPrevious = 0xEC;
constexpr std::uint32_t kBoth = 0x138;
constexpr std::uint32_t kNext = 0x148;
constexpr std::uint32_t kResult = 0x1A8;
constexpr std::uint32_t kDiffer = 0x1B8;
constexpr std::uint32_t kBackwards = 0x1DC;
constexpr std::uint32_t kBeforeLapLine = 0x208;
constexpr std::uint32_t kNoStep = 0x218;

constexpr std::uint32_t kBodyX = s0::velm_object_record::kWorldPosition;
constexpr std::uint32_t kBodyZ = s0::velm_object_record::kWorldPositionZ;
constexpr std::int32_t kCheckpoint = 0x64;
constexpr std::int32_t kPrevX = 0x50;
constexpr std::int32_t kPrevZ = 0x58;

enum ZoneStep : std::int32_t { kBack = 0, kForward = 1, kLapLine = 2, kSameZone = 3 };

// Whether the four box values of the zone record at t3 are all 0.0 (f2 holds 0.0); a nonzero
// one goes on at `not_zero`.
bool box_is_empty(RecordedRoutine& r, std::uint32_t not_zero) {
    const Gpr zone = r.gpr(reg::t3);
    for (std::int32_t field = 0; field < 16; field += 4) {
        const float value = r.lwc1(4, field, zone).value();
        r.nop();  // c.eq.s f4, f2
        if (r.branch(!(value == 0.0f), not_zero)) {
            return false;
        }
    }
    return true;
}

// The zone at t3 holds (x, z) of f`x`, f`z`: then `found` takes the zone number in t6. A point
// outside goes on at `outside`.
void take_if_inside(RecordedRoutine& r, unsigned x, unsigned z, unsigned found, std::uint32_t outside) {
    const Gpr zone = r.gpr(reg::t3);
    const float px = r.single(x).value();
    const float pz = r.single(z).value();
    const float x_min = r.lwc1(4, 0x0, zone).value();
    r.nop();  // c.le.s f4, x
    if (r.branch(!(x_min <= px), outside)) {
        return;
    }
    const float x_max = r.lwc1(6, 0x4, zone).value();
    r.nop();  // c.le.s x, f6
    if (r.branch(!(px <= x_max), outside)) {
        return;
    }
    const float z_min = r.lwc1(8, 0x8, zone).value();
    r.nop();  // c.le.s f8, z
    if (r.branch(!(z_min <= pz), outside)) {
        return;
    }
    const float z_max = r.lwc1(10, 0xC, zone).value();
    r.nop();  // c.le.s z, f10
    if (r.branch(!(pz <= z_max), outside)) {
        return;
    }
    r.let(found, moved(r.gpr(reg::t6)));
}

// v0 the step's answer, in the return's delay slot.
void answer(RecordedRoutine& r, std::int32_t value) {
    r.ret([&] { r.li(reg::v0, value); });
}

}  // namespace zone_step_blocks

void velm_s21_checkpoint_zone_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace zone_step_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_checkpoint_zone_step);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr record = r.gpr(reg::a0);
    const Gpr body = r.gpr(reg::a1);
    const Gpr course = r.lh(reg::t0, kCourse);
    const Gpr course_offset = r.let(reg::t1, course << 1);
    Gpr entry = r.lui(reg::at, mips::high(kCourseFirstCheckpoint));
    entry = entry + course_offset;
    const Gpr first = r.lh(reg::t2, mips::low(kCourseFirstCheckpoint), entry);
    const Gpr body_zone = r.li(reg::v0, kNoZone);
    const Gpr previous_zone = r.li(reg::v1, kNoZone);
    r.let(reg::t3, first << 5);
    const Gpr zones = address_of(r, reg::t4, kCheckpointZones);
    r.let(reg::t3, r.gpr(reg::t3) + zones);
    r.let(reg::t6, moved(zero));
    // A first record outside the zone table (patched course data) has no zones.
    const Gpr first_in_table = r.unreported_result(reg::at, first.u32() < kZoneCount ? 1 : 0);  // sltiu
    bool searched = false;
    if (!r.branch(first_in_table.u32() == 0, kResult)) {
        r.mtc1(zero, 2);
        if (box_is_empty(r, kSearch)) {
            r.jump(kResult);
        } else {
            searched = true;
        }
    }
    if (searched) {
        r.at(kSearch);
        r.lwc1(12, kBodyX, body);
        r.lwc1(14, kBodyZ, body);
        r.lwc1(16, kPrevX, record);
        r.lwc1(18, kPrevZ, record);
        const Gpr no_zone = r.li(reg::t7, kNoZone);
        // At most the rest of the table: each record is looked at once.
        for (std::uint32_t i = first.u32(); i < kZoneCount; ++i) {
            r.at(kLoop);
            if (!r.branch(body_zone.u32() != no_zone.u32(), kPrevious)) {
                take_if_inside(r, 12, 14, reg::v0, kPrevious);
            }
            r.at(kPrevious);
            if (!r.branch(previous_zone.u32() != no_zone.u32(), kBoth)) {
                take_if_inside(r, 16, 18, reg::v1, kBoth);
            }
            r.at(kBoth);
            if (!r.branch(body_zone.u32() == no_zone.u32(), kNext) &&
                r.branch(previous_zone.u32() != no_zone.u32(), kResult)) {
                break;
            }
            r.at(kNext);
            r.let(reg::t3, r.gpr(reg::t3) + static_cast<std::int32_t>(kZoneSize));
            r.let(reg::t6, r.gpr(reg::t6) + 1);
            const Gpr next = r.let(reg::t9, first + r.gpr(reg::t6));
            const Gpr next_in_table = r.unreported_result(reg::at, next.u32() < kZoneCount ? 1 : 0);  // sltiu
            if (r.branch(next_in_table.u32() == 0, kResult)) {
                break;
            }
            if (box_is_empty(r, kLoop)) {
                r.jump(kResult);
                break;
            }
        }
    }

    r.at(kResult);
    const std::int32_t zb = body_zone.s32();
    const std::int32_t zp = previous_zone.s32();
    if (!r.branch(zb != zp, kDiffer)) {
        answer(r, kSameZone);
        return;
    }
    r.at(kDiffer);
    const Gpr behind = r.unreported_result(reg::at, zp < zb ? 1 : 0);  // slt at, v1, v0
    if (!r.branch(behind.u32() == 0, kBackwards)) {
        const Gpr gap = r.unreported_result(reg::t0, static_cast<std::uint32_t>(zb - zp));  // subu
        const Gpr one = r.li(reg::at, 1);
        if (!r.branch(gap.u32() != one.u32(), kNoStep)) {
            answer(r, kForward);
            return;
        }
    } else if (!r.branch(zb != 0, kNoStep)) {
        // Into zone 0: across the lap line once the lap's checkpoints are counted.
        const Gpr counted = r.lw(reg::t5, kCheckpoint, record);
        Gpr last_entry = r.lui(reg::at, mips::high(kCourseLastCheckpoint));
        last_entry = last_entry + course_offset;
        const Gpr last = r.lh(reg::t4, mips::low(kCourseLastCheckpoint), last_entry);
        const Gpr short_of = r.unreported_result(reg::at, counted.s32() < last.s32() ? 1 : 0);  // slt
        if (!r.branch(short_of.u32() != 0, kBeforeLapLine)) {
            answer(r, kLapLine);
            return;
        }
        if (!r.branch(zp != last.s32(), kNoStep)) {
            answer(r, kForward);
            return;
        }
    }
    r.at(kNoStep);
    r.ret([&] { r.let(reg::v0, moved(zero)); });
}
