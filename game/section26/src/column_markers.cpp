// The markers, the cursor and the target cube. A stopped column's marker starts one tick after
// the one before it, runs its animation for three ticks and is then attached and held; the
// cursor moves on once the markers of columns 0 and 1 are held.
#include "game/section26/column_markers.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section26/addresses.h"
#include "recording_steps.h"

#include <bit>

using namespace game::section26;

namespace column_markers {

namespace s0 = game::section00;
using game::recording::moved;
using Player = velm_s26_player_record;
using Record = s0::objects::velm_object_record;

constexpr std::int32_t kState = static_cast<std::int32_t>(Record::kState);
constexpr std::int32_t kRotationX = static_cast<std::int32_t>(Record::kRotation);
constexpr std::int32_t kPositionX = static_cast<std::int32_t>(Record::kView);
constexpr std::int32_t kPositionZ = kPositionX + 8;
constexpr std::int32_t kStopped = static_cast<std::int32_t>(Player::kStopped);
constexpr std::int32_t kStarted = static_cast<std::int32_t>(Player::kMarkersStarted);
constexpr std::int32_t kTicks = static_cast<std::int32_t>(Player::kMarkerTicks);
constexpr std::int32_t kStates = static_cast<std::int32_t>(Player::kMarkerStates);
constexpr std::int32_t kFirstMarker = static_cast<std::int32_t>(marker_slot(0, 0));
constexpr std::int32_t kFirstCursor = static_cast<std::int32_t>(cursor_slot(0));
// The marker's models: the animated one in part slot 0 follows node 0 of the one in slot 1 by
// its node 1 once it has run (node 0 of slot 1 passed as the stack word, zero).
constexpr std::int32_t kAttachedNode = 1;
constexpr std::int32_t kPaused = 1;
constexpr std::int32_t kRunning = 0;
constexpr std::int32_t kCursorColumns = 2;
constexpr StoreTag kAngleTag{2};
constexpr StoreTag kCoordinateTag{1};

// Record + 2c of the player record in s0 for column s1 into rd.
Gpr column_entry(RecordedRoutine& r, unsigned rd) {
    r.let(rd, r.gpr(reg::s1) << 1);
    return r.let(rd, r.gpr(reg::s0) + r.gpr(rd));
}

}  // namespace column_markers

void velm_s26_column_markers_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace column_markers;
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kColumn = 0x3C;
    constexpr std::uint32_t kStateTest = 0x8C;
    constexpr std::uint32_t kAnimating = 0xF0;
    constexpr std::uint32_t kAdvance = 0x13C;
    constexpr std::uint32_t kReturn = 0x15C;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_column_markers_update);
    const SavedRegisters saved = {{reg::ra, 36}, {reg::s0, 32}, {reg::s1, 28}, {reg::s2, 24}, {reg::s3, 20}};
    open_frame(r, kFrame, saved);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr p = narrowed(r, reg::s3, r.gpr(reg::a0));
    const Gpr record = player_record_of(r, reg::s0, reg::t6, p);
    Gpr c = r.let(reg::s1, moved(zero));
    const auto set_paused = [&](const Gpr& marker, std::int32_t mode) {
        r.let(reg::a0, moved(marker));
        r.let(reg::a1, moved(zero));
        r.call(s0::fn::velm_object_part_set_anim_paused, velm_object_part_set_anim_paused, CallFlag::dropped,
               [&] { r.li(reg::a2, mode); });
    };
    for (;;) {
        r.at(kColumn);
        r.let(reg::t7, p << 1);
        r.let(reg::t7, r.gpr(reg::t7) + p);
        r.let(reg::t7, r.gpr(reg::t7) + c);
        const Gpr slot = r.let(reg::t7, r.gpr(reg::t7) + kFirstMarker);
        const Gpr marker = object_record_at(r, reg::s2, reg::t9, slot);
        const Gpr state = r.lw(reg::t8, kState, marker);
        if (r.branch(state.u32() == 0, kReturn)) {
            break;
        }
        Gpr entry = column_entry(r, reg::t0);
        Gpr ticks = r.lh(reg::t1, kTicks, entry);
        if (!r.branch(ticks.s32() <= 0, kStateTest)) {
            ticks = ticks + 1;
            r.sh(ticks, kTicks, entry);
        }
        r.at(kStateTest);
        const Gpr marker_state = r.lh(reg::t2, kStates, entry);
        r.li(reg::at, kMarkerAnimating);
        if (r.branch(marker_state.s32() == kMarkerAnimating, kAnimating)) {
            const Gpr now = r.lh(reg::t8, kTicks, entry);
            r.li(reg::at, kMarkerEndTick);
            if (!r.branch(now.s32() != kMarkerEndTick, kAdvance)) {
                r.sh(zero, kTicks, entry);
                r.let(reg::a0, moved(marker));
                r.let(reg::a1, moved(zero));
                r.li(reg::a2, 1);
                r.li(reg::a3, kAttachedNode);
                r.call(s0::fn::velm_object_part_attach_node, velm_object_part_attach_node, CallFlag::dropped,
                       [&] { r.sw(zero, 16, r.gpr(reg::sp)); });
                set_paused(marker, kPaused);
                const Gpr again = column_entry(r, reg::t9);
                r.sh(r.li(reg::t1, kMarkerFinished), kStates, again);
            }
        } else if (!r.branch(marker_state.u32() != 0, kAdvance)) {
            const Gpr started = r.lh(reg::t3, kStarted, record);
            const Gpr stopped = r.lh(reg::t4, kStopped, record);
            bool starts = !branch_if(r, !(started.s32() < stopped.s32()), kAdvance);
            if (starts) {
                starts = !r.branch(started.u32() != c.u32(), kAdvance);
            }
            if (starts) {
                Gpr first = r.lh(reg::t5, kTicks, entry);
                first = first + 1;
                r.sh(first, kTicks, entry);
                set_paused(marker, kRunning);
                const Gpr again = column_entry(r, reg::t6);
                const Gpr animating = r.li(reg::t7, kMarkerAnimating);
                r.jump(kAdvance, [&] { r.sh(animating, kStates, again); });
            }
        }
        r.at(kAdvance);
        r.let(reg::a0, moved(marker));
        r.lui(reg::a2, std::bit_cast<std::uint32_t>(1.0f));
        r.call(s0::fn::velm_object_part_advance_anim, velm_object_part_advance_anim, CallFlag::dropped,
               [&] { r.let(reg::a1, moved(zero)); });
        c = c + 1;
        if (!branch_if(r, c.s32() < kColumns, kColumn)) {
            break;
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}

void velm_s26_cursor_advance(std::uint8_t* rdram, guest_context* ctx) {
    using namespace column_markers;
    constexpr std::uint32_t kColumns = 0x70;
    constexpr std::uint32_t kColumn1 = 4 * 39;
    constexpr std::uint32_t kReturn = 0xC8;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_cursor_advance);
    const Gpr p = narrowed(r, reg::a0, r.gpr(reg::a0));
    const Gpr slot = r.let(reg::t6, p + kFirstCursor);
    const Gpr cursor = object_record_at(r, reg::t0, reg::t9, slot);
    const Gpr state = r.lw(reg::t1, kState, cursor);
    if (!r.branch(state.u32() == 0, kReturn)) {
        const Gpr record = player_record_of(r, reg::t2, reg::t3, p);
        Gpr started = r.lh(reg::t4, kStarted, record);
        const Gpr stopped = r.lh(reg::t5, kStopped, record);
        bool counts = !branch_if(r, !(started.s32() < stopped.s32()), kColumns);
        if (counts) {
            counts = !branch_if(r, !(started.s32() < kCursorColumns), kColumns);
        }
        if (counts) {
            started = started + 1;
            r.sh(started, kStarted, record);
        }
        r.at(kColumns);
        const std::uint32_t blocks[kCursorColumns] = {kColumns, kColumn1};
        const unsigned state_regs[kCursorColumns] = {reg::t6, reg::t8};
        for (std::int32_t column = 0; column < kCursorColumns; ++column) {
            r.at(blocks[column]);
            const std::int32_t field = kStates + 2 * column;
            const std::uint32_t next = column + 1 < kCursorColumns ? blocks[column + 1] : kReturn;
            const Gpr marker_state = r.lh(state_regs[column], field, record);
            r.li(reg::at, kMarkerFinished);
            if (!r.branch(marker_state.s32() != kMarkerFinished, next)) {
                const Single x = r.lwc1(4, kPositionX, cursor);
                const Single step = float_constant(r, 6, kCursorStep);
                r.swc1(r.let(8, x + step), kPositionX, cursor);
                r.sh(r.li(reg::t7, kMarkerCursorMoved), field, record);
            }
        }
    }
    r.at(kReturn);
    r.ret();
}

// The target cube turns once to the target face in its first active tick; from phase 4 on it comes
// forward 50 a tick and turns 30 about x until z reaches 200, with its face animations stepped
// (locals: the face row at 20(sp)).
void velm_s26_target_cube_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace column_markers;
    constexpr std::uint32_t routine = fn::velm_s26_target_cube_update;
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kTurnZ = 0x70;
    constexpr std::uint32_t kTurnY = 0x90;
    constexpr std::uint32_t kTurnX = 0xAC;
    constexpr std::uint32_t kMove = 0xCC;
    constexpr std::uint32_t kSpinStore = 0x130;
    constexpr std::uint32_t kForward = 0x134;
    constexpr std::uint32_t kForwardStore = 0x15C;
    constexpr std::uint32_t kFacesStep = 0x160;
    constexpr std::uint32_t kLastFace = 0x1A8;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s0, 24}};
    open_frame(r, kFrame, saved);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr cube = address_of(r, reg::s0, s0::objects::record(kTargetCubeSlot));
    const auto wrapped_into = [&](std::int32_t field, auto&& delta) {
        r.lwc1(12, field, cube);
        delta();
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
    };
    const Gpr state = r.lw(reg::t6, kState, cube);
    if (!r.branch(state.u32() == 0, kLastFace)) {
        const Gpr turned = r.lh(reg::t7, kTargetTurned);
        if (!r.branch(turned.u32() != 0, kMove)) {
            sh_global(r, r.li(reg::t8, 1), kTargetTurned);
            const Gpr row = target_row_of(r, reg::t3, reg::t9);
            r.sw(row, 20, sp);
            const Gpr face = r.lh(reg::t0, kTargetFace);
            bool z = r.branch(face.u32() == 0, kTurnZ, [&] { r.li(reg::at, kTargetFaceBottom); });
            if (!z) {
                z = !r.branch(face.s32() != kTargetFaceBottom, kTurnY);
            }
            const auto row_angle = [&](unsigned rt, std::int32_t offset, const Gpr& from) {
                return [&r, rt, offset, from] { to_float(r, 14, r.lh(rt, offset, from)); };
            };
            if (z) {
                r.at(kTurnZ);
                wrapped_into(kRotationX + 8, row_angle(reg::t1, 2, row));
                r.jump(kTurnX, [&] { r.swc1(r.single(0), kRotationX + 8, cube); });
            } else {
                r.at(kTurnY);
                wrapped_into(kRotationX + 4, row_angle(reg::t1, 2, row));
                r.swc1(r.single(0), kRotationX + 4, cube);
            }
            r.at(kTurnX);
            const Gpr kept_row = r.lw(reg::t3, 20, sp);
            wrapped_into(kRotationX, row_angle(reg::t2, 0, kept_row));
            r.swc1(r.single(0), kRotationX, cube);
        }
        r.at(kMove);
        const Gpr phase = r.lw(reg::t4, kPhase);
        if (!branch_if(r, phase.s32() < kPhaseBeforePlay, kLastFace)) {
            const float z = r.lwc1(4, kPositionZ, cube).value();
            const float stop = float_constant(r, 6, kTargetCubeStop).value();
            r.unreported([] {});  // c.lt.s f4, f6
            if (!r.branch(!(z < stop), kForward)) {
                wrapped_into(kRotationX, [&] { float_constant(r, 14, kTargetCubeSpin); });
                pad_to(r, routine, kSpinStore);
                r.swc1(r.single(0), kRotationX, cube, kAngleTag);
            }
            r.at(kForward);
            const Single again = r.lwc1(8, kPositionZ, cube);
            const float limit = float_constant(r, 10, kTargetCubeStop).value();
            r.unreported([] {});  // c.lt.s f8, f10
            if (!r.branch(!(again.value() < limit), kFacesStep)) {
                const Single step = float_constant(r, 16, kTargetCubeStep);
                const Single forward = r.let(18, again + step);
                pad_to(r, routine, kForwardStore);
                r.swc1(forward, kPositionZ, cube, kCoordinateTag);
            }
            r.at(kFacesStep);
            step_face_animations(r, routine, cube, kLastFace);
        }
    }
    r.at(kLastFace);
    r.call_hook(s0::fn::velm_object_part_sprite_anim_step, CallFlag::dropped);
    close_frame(r, kFrame, saved);
}
