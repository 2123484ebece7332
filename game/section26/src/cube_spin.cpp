// The cube phase step. Each tick every cube gets one angle step about one axis, chosen by the
// phase: the start turn to the target face, the fast spin, the reveal in reading order, the play
// spin with the brake of a stopped column. Every routine here reports its instruction stream to
// the native minigame recorder (recording_steps.h), so the turns can be replayed between ticks.
#include "game/section26/cube_spin.h"

#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_stop_geometry.h"
#include "recording_steps.h"
#include "runtime/fatal.h"

using namespace game::section26;

namespace cube_spin {

namespace s0 = game::section00;
using game::recording::moved;
using Record = s0::objects::velm_object_record;

constexpr std::int32_t kState = static_cast<std::int32_t>(Record::kState);
constexpr std::int32_t kRotation = static_cast<std::int32_t>(Record::kRotation);
constexpr std::int32_t kAxisField = static_cast<std::int32_t>(velm_s26_cube_cell::kAxis);
constexpr std::int32_t kSpeedField = static_cast<std::int32_t>(velm_s26_cube_cell::kSpeed);
constexpr std::int32_t kStoppedField = static_cast<std::int32_t>(velm_s26_player_record::kStopped);
constexpr StoreTag kAngleTag{2};

// The spin of phases 1 and 3: the cell's axis, and 30 degrees in the sign of its speed (a speed
// of 0 turns back) into the locals at 24(sp) and 20(sp).
void fast_spin(RecordedRoutine& r, std::uint32_t routine, std::uint32_t sign_join) {
    const Gpr cell = r.gpr(reg::s3);
    const Gpr sp = r.gpr(reg::sp);
    r.sw(r.lh(reg::t0, kAxisField, cell), 20, sp);
    const Gpr speed = r.lh(reg::t1, kSpeedField, cell);
    if (!r.branch(speed.s32() <= 0, sign_join, [&] { r.li(reg::t2, -kFastSpin); })) {
        r.li(reg::t2, kFastSpin);
        pad_to(r, routine, sign_join);
    }
}

}  // namespace cube_spin

// Turns the cube's angle about one axis by the step, wrapped into [0, 360), then steps its face
// animations; an axis outside 0-2 turns nothing, an inactive cube is left alone.
void velm_s26_cube_turn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_spin;
    constexpr std::uint32_t routine = fn::velm_s26_cube_turn;
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kTurnX = 0x90;
    constexpr std::uint32_t kNoTurn = 0xAC;
    constexpr std::uint32_t kTurnY = 0xB4;
    constexpr std::uint32_t kTurnZ = 0xD0;
    constexpr std::uint32_t kFacesStep = 0xEC;
    constexpr std::uint32_t kEnd = 0x134;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const SavedRegisters saved = {{reg::ra, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    const Gpr angle = narrowed(r, reg::a3, r.gpr(reg::a3));
    const Gpr axis = narrowed(r, reg::t0, r.lw(reg::t0, kFrame + 16, r.gpr(reg::sp)));
    const Gpr slot = cube_slot_of(r, reg::t6, reg::t7, r.gpr(reg::a0), r.gpr(reg::a1), r.gpr(reg::a2));
    const Gpr object = object_record_at(r, reg::s0, reg::t9, slot);
    const Gpr state = r.lw(reg::t1, kState, object);
    if (!r.branch(state.u32() == 0, kEnd)) {
        const auto turn = [&](std::uint32_t at, std::uint32_t axis_index) {
            r.at(at);
            const std::int32_t field = kRotation + 4 * static_cast<std::int32_t>(axis_index);
            r.lwc1(12, field, object);
            to_float(r, 14, angle);
            r.jal(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360);
            r.call_hook(s0::fn::velm_angle_add_wrap360, CallFlag::dropped);
            r.jump(kFacesStep, [&] { r.swc1(r.single(0), field, object, kAngleTag); });
        };
        const std::int32_t a = axis.s32();
        r.li(reg::at, 1);
        if (r.branch(a == 1, kTurnY)) {
            turn(kTurnY, 1);
        } else {
            r.li(reg::at, kAxisZ);
            if (r.branch(a == kAxisZ, kTurnZ)) {
                turn(kTurnZ, 2);
            } else if (r.branch(a != 0, kNoTurn)) {
                r.jump(kFacesStep);
            } else {
                pad_to(r, routine, kTurnX);
                turn(kTurnX, 0);
            }
        }
        step_face_animations(r, routine, object, kEnd);
    } else {
        r.at(kEnd);
    }
    r.call_hook(s0::fn::velm_object_part_sprite_anim_step, CallFlag::dropped);
    close_frame(r, kFrame, saved);
}

// The play spin's step and axis: the cell's speed, about its axis, but about z for axis 1 when
// the target face is 0 or 5.
void velm_s26_cube_spin_params(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_spin;
    constexpr std::uint32_t kTopOrBottom = 0x28;
    constexpr std::uint32_t kOwnAxis = 0x40;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_cube_spin_params);
    const Gpr cell = r.gpr(reg::a2);
    r.sw(r.lh(reg::t6, kSpeedField, cell), 0, r.gpr(reg::a0));
    const Gpr axis = r.lh(reg::t7, kAxisField, cell);
    const Gpr face = r.lh(reg::t8, kTargetFace);
    bool own = false;
    if (!r.branch(face.u32() == 0, kTopOrBottom)) {
        r.li(reg::at, kTargetFaceBottom);
        own = r.branch(face.s32() != kTargetFaceBottom, kOwnAxis);
    }
    if (!own) {
        r.at(kTopOrBottom);
        r.li(reg::at, 1);
        own = r.branch(axis.s32() != 1, kOwnAxis);
    }
    if (!own) {
        r.li(reg::t9, kAxisZ);
        r.ret([&] { r.sw(r.gpr(reg::t9), 0, r.gpr(reg::a1)); });
        return;
    }
    r.at(kOwnAxis);
    r.ret([&] { r.sw(axis, 0, r.gpr(reg::a1)); });
}

void velm_s26_axis_for_target(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_spin;
    constexpr std::uint32_t kCheck = 0x1C;
    constexpr std::uint32_t kReturn = 0x30;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_axis_for_target);
    const Gpr word = r.gpr(reg::a0);
    const Gpr face = r.lh(reg::t6, kTargetFace);
    bool done = false;
    if (!r.branch(face.u32() == 0, kCheck)) {
        r.li(reg::at, kTargetFaceBottom);
        done = r.branch(face.s32() != kTargetFaceBottom, kReturn);
    }
    if (!done) {
        r.at(kCheck);
        const Gpr axis = r.lw(reg::t7, 0, word);
        r.li(reg::at, 1);
        if (!r.branch(axis.s32() != 1, kReturn, [&] { r.li(reg::t8, kAxisZ); })) {
            r.sw(r.gpr(reg::t8), 0, word);
        }
    }
    r.at(kReturn);
    r.ret();
}

// The start turn: the target face's x angle about x, or, where that is 0, its y angle about y.
void velm_s26_target_turn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_spin;
    constexpr std::uint32_t kUseY = 0x34;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_target_turn);
    const Gpr row = target_row_of(r, reg::t6, reg::t7);
    const Gpr x = r.lh(reg::t8, 0, row);
    if (!r.branch(x.u32() == 0, kUseY)) {
        r.sw(x, 0, r.gpr(reg::a0));
        r.sw(r.gpr(reg::zero), 0, r.gpr(reg::a1));
        r.ret();
        return;
    }
    r.at(kUseY);
    r.sw(r.lh(reg::t9, 2, row), 0, r.gpr(reg::a0));
    const Gpr one = r.li(reg::t0, 1);
    r.ret([&] { r.sw(one, 0, r.gpr(reg::a1)); });
}

// One cube's tick by the phase (locals: the angle step at 24(sp), the axis at 20(sp)).
void velm_s26_mini_801C4BA4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_spin;
    constexpr std::uint32_t routine = fn::velm_s26_mini_801C4BA4;
    constexpr std::int32_t kFrame = 48;
    constexpr std::uint32_t kCases[kCubePhaseCaseCount] = {0x90, 0xA4, 0xC4, 0xCC, 0xC4, 0x160};
    constexpr std::uint32_t kFastSign1 = 0xBC;
    constexpr std::uint32_t kFastSign3 = 0xE4;
    constexpr std::uint32_t kOther = 0x118;
    constexpr std::uint32_t kPreviousColumn = 0x140;
    constexpr std::uint32_t kPredecessor = 0x150;
    constexpr std::uint32_t kSpin = 0x1BC;
    constexpr std::uint32_t kStep3 = 0x1CC;
    constexpr std::uint32_t kTurnCall = 0x1E4;
    constexpr std::uint32_t kTurnDone = 0x200;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const SavedRegisters saved = {{reg::ra, 44}, {reg::s0, 40}, {reg::s1, 36}, {reg::s2, 32}, {reg::s3, 28}};
    open_frame(r, kFrame, saved);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr p = narrowed(r, reg::s0, r.gpr(reg::a0));
    const Gpr c = narrowed(r, reg::s1, r.gpr(reg::a1));
    const Gpr row = narrowed(r, reg::s2, r.gpr(reg::a2));
    const Gpr cell = cube_cell_of(r, reg::s3, reg::t6, p, c, row);
    r.sw(zero, 24, sp);
    r.sw(zero, 20, sp);
    const Gpr phase = r.lw(reg::t6, kPhase);

    const auto shows = [&](const auto& column, const auto& which_row) {
        r.let(reg::a0, moved(p));
        column();
        r.call(fn::velm_s26_cube_shows_target, velm_s26_cube_shows_target, CallFlag::kept, which_row);
        return r.gpr(reg::v0).u32() != 0;
    };
    const auto own_column = [&] { r.let(reg::a1, moved(c)); };
    const auto own_row = [&] { r.let(reg::a2, moved(row)); };

    // Where the step goes once the phase has spoken: to step 3, or to the end without a turn.
    bool to_step3 = true;
    const std::uint32_t index = phase.u32();
    const bool in_table = index < static_cast<std::uint32_t>(kCubePhaseCaseCount);
    r.unreported_result(reg::at, in_table ? 1 : 0);  // sltiu at, t6, 6
    if (!r.branch(!in_table, kStep3, [&] { r.let(reg::t7, phase << 2); })) {
        const Gpr entry = r.let(reg::at, r.lui(reg::at, mips::high(kCubePhaseCases)) + r.gpr(reg::t7));
        r.lw(reg::t7, mips::low(kCubePhaseCases), entry);
        r.ret();  // jr t7; nop
        r.at(kCases[index]);
        switch (index) {
            case 0:
                r.let(reg::a0, sp + 24);
                r.call(fn::velm_s26_target_turn, velm_s26_target_turn, CallFlag::kept,
                       [&] { r.let(reg::a1, sp + 20); });
                r.jump(kStep3);
                break;
            case 1:
                fast_spin(r, routine, kFastSign1);
                r.jump(kStep3, [&] { r.sw(r.gpr(reg::t2), 24, sp); });
                break;
            case 2:
            case 4:
                r.jump(kTurnDone);
                to_step3 = false;
                break;
            case 3: {
                fast_spin(r, routine, kFastSign3);
                r.sw(r.gpr(reg::t2), 24, sp);
                const bool own = shows(own_column, own_row);
                bool first = false;
                if (!r.branch(c.u32() != 0, kOther)) {
                    first = !r.branch(row.u32() != 0, kOther);
                }
                if (first) {
                    // The first cube turns until it shows the target face.
                    if (!r.branch(!own, kStep3)) {
                        r.jump(kTurnDone);
                        to_step3 = false;
                    }
                    break;
                }
                r.at(kOther);
                if (r.branch(own, kTurnDone)) {
                    to_step3 = false;
                    break;
                }
                bool before;
                if (!r.branch(row.s32() <= 0, kPreviousColumn)) {
                    before = shows(own_column, [&] { r.let(reg::a2, row + -1); });
                    r.jump(kPredecessor);
                } else {
                    r.at(kPreviousColumn);
                    before = shows([&] { r.let(reg::a1, c + -1); }, [&] { r.li(reg::a2, kRows - 1); });
                }
                pad_to(r, routine, kPredecessor);
                if (r.branch(!before, kTurnDone)) {
                    to_step3 = false;
                } else {
                    r.jump(kStep3);
                }
                break;
            }
            case 5: {
                const Gpr record = player_record_of(r, reg::t4, reg::t5, p);
                const Gpr stopped = r.lh(reg::t3, kStoppedField, record);
                const bool column_stopped = c.s32() < stopped.s32();
                r.unreported_result(reg::at, column_stopped ? 1 : 0);  // slt at, s1, t3
                if (!r.branch(!column_stopped, kSpin)) {
                    r.let(reg::a0, moved(p));
                    r.let(reg::a1, moved(c));
                    r.call(fn::velm_s26_cube_distance_to_stop, velm_s26_cube_distance_to_stop, CallFlag::kept, own_row);
                    const Gpr distance = narrowed(r, reg::v0, r.gpr(reg::v0));
                    if (r.branch(distance.u32() == 0, kTurnDone)) {
                        to_step3 = false;
                        break;
                    }
                    r.let(reg::a0, moved(p));
                    r.let(reg::a1, moved(c));
                    r.let(reg::a2, moved(row));
                    r.jal(fn::velm_s26_cube_brake, velm_s26_cube_brake, [&] { r.let(reg::a3, moved(cell)); });
                    pad_to(r, routine, kSpin);
                }
                r.call_hook(fn::velm_s26_cube_brake, CallFlag::kept);
                r.let(reg::a0, sp + 24);
                r.let(reg::a1, sp + 20);
                r.jal(fn::velm_s26_cube_spin_params, velm_s26_cube_spin_params, [&] { r.let(reg::a2, moved(cell)); });
                pad_to(r, routine, kStep3);
                break;
            }
            default:
                switch_error("velm_s26_mini_801C4BA4", kCubePhaseJump, kCubePhaseCases);
        }
    }
    if (to_step3) {
        r.at(kStep3);
        r.call_hook(fn::velm_s26_cube_spin_params, CallFlag::kept);
        const Gpr now = r.lw(reg::t8, kPhase);
        if (!r.branch(now.u32() == 0, kTurnCall)) {
            r.call(fn::velm_s26_axis_for_target, velm_s26_axis_for_target, CallFlag::kept,
                   [&] { r.let(reg::a0, sp + 20); });
        }
        r.at(kTurnCall);
        r.lw(reg::a3, 24, sp);
        r.sw(r.lw(reg::t9, 20, sp), 16, sp);
        r.let(reg::a0, moved(p));
        r.let(reg::a1, moved(c));
        r.jal(fn::velm_s26_cube_turn, velm_s26_cube_turn, own_row);
        pad_to(r, routine, kTurnDone);
    }
    r.at(kTurnDone);
    r.call_hook(fn::velm_s26_cube_turn, CallFlag::kept);
    close_frame(r, kFrame, saved);
}

// The nine cubes of player p, column by column.
void velm_s26_player_cubes_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_spin;
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kCube = 0x24;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s26_player_cubes_update);
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s0, 24}, {reg::s1, 20}, {reg::s2, 16}};
    open_frame(r, kFrame, saved);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr p = narrowed(r, reg::s0, r.gpr(reg::a0));
    Gpr c = r.let(reg::s1, moved(zero));
    Gpr row = r.let(reg::s2, moved(zero));
    for (;;) {
        r.at(kCube);
        r.let(reg::a0, moved(p));
        r.let(reg::a1, moved(c));
        r.call(fn::velm_s26_mini_801C4BA4, velm_s26_mini_801C4BA4, CallFlag::kept, [&] { r.let(reg::a2, moved(row)); });
        if (branch_if(r, row.s32() < kRows - 1, kCube, [&] { row = row + 1; })) {
            continue;
        }
        const bool more = c.s32() < kColumns - 1;
        r.unreported_result(reg::at, more ? 1 : 0);
        row = moved(zero);
        if (!r.branch(more, kCube, [&] { c = c + 1; })) {
            break;
        }
    }
    close_frame(r, kFrame, saved);
}
