// The players' figures both twins run, recorded (game/minigame_recording.h): the walk-in along the
// lane, the heading toward the cursor in play, the throw pose, the turn about after the play and
// the results poses. A join that follows a call stands at the call's return address, whose
// report every path to it makes.
#include "game/throwing_twins/twin_figure.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/throwing_twins/twin_steps.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/player.h"

#include <array>

namespace s0 = game::section00;

namespace game::twin_throwing {

namespace twin_figure_steps {

constexpr std::int32_t kHeading = 0x10;
constexpr std::int32_t kDepthField = 0x08;
constexpr std::int32_t kPoseLoopFrame = 0x04;
constexpr std::int32_t kElapsed = 0x02;
constexpr std::int32_t kPanelsWon = 0x0A;
constexpr std::int32_t kAllPanels = 9;
constexpr std::int32_t kLatch = 0x02;
constexpr float kWalkFast = -20.0f;
constexpr float kWalkSlow = -5.0f;
constexpr std::int32_t kFastAbove = 60;
constexpr float kTurnStep = 4.0f;
constexpr float kAnimationStep = 3.0f;
constexpr std::array<std::int16_t, 6> kLoserLoops{48, -1, 80, -1, -1, 96};
constexpr std::array<std::int16_t, 6> kWinnerLoops{0, 64, 0, 0, -1, 12};

// Section 29's record of 28 bytes takes four instructions more than section 27's of 16, and its
// figure no count of frames seven fewer.
std::int32_t update_skew(const FigureLayout& layout) {
    return (layout.player_size == 16 ? 0 : 0x10) - (layout.counts_elapsed ? 0 : 0x1C);
}

// rt := the record at `base` + size p, as (p << 4) or (p << 4) + (p << 3) + (p << 2).
Gpr record_of(RecordedRoutine& r, unsigned rt, unsigned scratch, const Gpr& player, std::uint32_t base,
              std::uint32_t size) {
    Gpr offset = r.let(scratch, player << 4);
    if (size != 16) {
        const Gpr eight = r.let(rt, player << 3);
        offset = offset + eight;
        const Gpr four = r.let(rt, player << 2);
        offset = offset + four;
    }
    const Gpr high = r.lui(rt, mips::high(base));
    const Gpr at = r.let(rt, high + offset);
    return r.let(rt, at + mips::low(base));
}

// set_animation(figure, slot 0, n).
void set_animation(RecordedRoutine& r, const Gpr& figure, std::int32_t n) {
    r.let(reg::a0, moved(figure));
    r.let(reg::a1, moved(r.gpr(reg::zero)));
    r.call(s0::fn::velm_object_part_set_animation, velm_object_part_set_animation, CallFlag::dropped,
           [&] { r.li(reg::a2, n); });
}

}  // namespace twin_figure_steps

using namespace twin_figure_steps;

void figure_update(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout) {
    constexpr std::int32_t kFrame = 56;
    const std::int32_t skew = update_skew(layout);
    const auto at = [&](std::uint32_t offset) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(offset) + skew);
    };
    const std::uint32_t kPhases = at(0x90);
    const std::uint32_t kWalkAnims = at(0xE4);
    const std::uint32_t kWalk40 = at(0x108);
    const std::uint32_t kNotWalk = at(0x134);
    const std::uint32_t kNoFlight = at(0x170);
    const std::uint32_t kNotPlay = at(0x194);
    const std::uint32_t kFinishSteps = at(0x1A0);
    const std::uint32_t kFinish40 = at(0x1C0);
    const std::uint32_t kTurn = at(0x1E4);
    const std::uint32_t kTurnStepTaken = at(0x20C);
    const std::uint32_t kLater = at(0x214);
    const std::uint32_t kPoseLoop = at(0x23C);
    const std::uint32_t kAdvance = at(0x248);
    const std::uint32_t kFace = at(0x284);
    const std::uint32_t kDepth = layout.turn_site + 4;
    const std::uint32_t kReturn = layout.turn_site + 0x10;
    const std::uint32_t routine = layout.update;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, kFrame, kFourSaved);
    r.sdc1(r.dbl(22), 48, r.gpr(reg::sp));
    r.sdc1(r.dbl(20), 40, r.gpr(reg::sp));
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(layout.index, raised >> 16);
    const Gpr size = r.li(reg::t7, kRecordSize);
    const std::uint32_t product = player.u32() * size.u32();
    r.unreported([] {});                                       // mult
    const Gpr offset = r.unreported_result(reg::t8, product);  // mflo
    const Gpr high = r.lui(layout.figure, mips::high(s0::objects::kArray));
    const Gpr figure_at = r.let(layout.figure, high + offset);
    const Gpr figure = r.let(layout.figure, figure_at + mips::low(s0::objects::kArray));
    [&] {
        const Gpr in_use = r.lw(reg::t9, kObjectState, figure);
        if (r.branch(in_use.u32() == 0, kReturn)) {
            return;
        }
        const Gpr record = record_of(r, reg::s2, reg::t0, player, layout.players, layout.player_size);
        const Gpr eight_p = r.let(reg::t1, player << 3);
        const Gpr throws_high = r.lui(reg::s3, mips::high(layout.throws));
        const Gpr throws_at = r.let(reg::s3, throws_high + eight_p);
        const Gpr own_throw = r.let(reg::s3, throws_at + mips::low(layout.throws));
        r.mtc1(zero, 20);
        Single turn = r.mtc1(zero, 22);
        if (layout.counts_elapsed) {
            const Gpr won = r.lh(reg::t2, kPanelsWon, record);
            const Gpr all = r.li(reg::t3, kAllPanels);
            if (!r.branch(won.u32() == all.u32(), kPhases)) {
                Gpr elapsed = r.lh(reg::t4, kElapsed, record);
                elapsed = elapsed + 1;
                r.sh(elapsed, kElapsed, record);
            }
        }
        block(r, routine, kPhases);
        const Gpr phase = r.lw(reg::t5, layout.phase);
        const Gpr ready = r.li(reg::t6, 1);
        if (r.branch(phase.u32() == ready.u32(), kAdvance)) {
            return;
        }
        const auto counter_is = [&](unsigned rt, unsigned constant, std::int32_t value, std::uint32_t otherwise) {
            const Gpr counter = r.lh(rt, layout.counter);
            const Gpr wanted = r.li(constant, value);
            return !r.branch(counter.u32() != wanted.u32(), otherwise);
        };
        if (!r.branch(phase.u32() != 0, kNotWalk)) {
            // The walk-in: 20 a frame, 5 from counter 60 on, while beyond the stop depth.
            const Single z = r.lwc1(4, kDepthField, figure);
            const Single stop = float_constant(r, 6, layout.depth);
            const bool beyond = stop.value() < z.value();
            r.unreported([] {});  // c.lt.s $f6, $f4
            if (!r.branch(!beyond, kWalkAnims)) {
                const Gpr counter = r.lh(reg::t7, layout.counter);
                const Gpr slow = r.unreported_result(reg::t8, counter.s32() < kFastAbove + 1 ? 1 : 0);  // slti
                const Gpr slow_bits = r.li(reg::at, std::bit_cast<std::int32_t>(kWalkSlow));
                if (!r.branch(slow.u32() != 0, kWalkAnims, [&] { r.mtc1(slow_bits, 20); })) {
                    r.mtc1(r.li(reg::at, std::bit_cast<std::int32_t>(kWalkFast)), 20);
                }
            }
            block(r, routine, kWalkAnims);
            if (counter_is(reg::t9, reg::t0, 60, kWalk40)) {
                set_animation(r, figure, 3);
            } else {
                r.call_hook(s0::fn::velm_object_part_set_animation, CallFlag::dropped);
            }
            block(r, routine, kWalk40);
            if (counter_is(reg::t1, reg::t2, 40, kAdvance)) {
                set_animation(r, figure, 2);
                r.jump(kAdvance);
            }
            return;
        }
        bool finish_steps = true;
        if (!r.branch(phase.u32() != r.li(reg::t3, 2).u32(), kNotPlay)) {
            // The throw pose: once when a throw goes into flight, the throw's end once after it.
            const Gpr in_flight = r.lh(reg::t4, 0, own_throw);
            const Gpr latch = r.gpr(reg::t6);
            if (!r.branch(in_flight.u32() == 0, kNoFlight, [&] { r.lh(reg::t6, kLatch, own_throw); })) {
                const Gpr one = r.gpr(reg::t7);
                if (!r.branch(latch.u32() != 0, kFinishSteps, [&] { r.li(reg::t7, 1); })) {
                    r.sh(one, kLatch, own_throw);
                    set_animation(r, figure, 0);
                    r.jump(kFinishSteps);
                }
            } else {
                const Gpr set = r.li(reg::t8, 1);
                if (!r.branch(latch.u32() != set.u32(), kFinishSteps, [&] { r.sh(zero, kLatch, own_throw); })) {
                    set_animation(r, figure, 2);
                    r.jump(kFinishSteps);
                }
            }
        } else {
            block(r, routine, kNotPlay);
            const Gpr finish = r.li(reg::t9, 3);
            finish_steps = !r.branch(phase.u32() != finish.u32(), kLater);
        }
        if (finish_steps) {
            block(r, routine, kFinishSteps);
            const Gpr counter = r.lh(reg::t0, layout.counter);
            if (!r.branch(counter.u32() != 0, kFinish40)) {
                set_animation(r, figure, 3);
            } else {
                r.call_hook(s0::fn::velm_object_part_set_animation, CallFlag::dropped);
            }
            block(r, routine, kFinish40);
            if (counter_is(reg::t1, reg::t2, 40, kTurn)) {
                set_animation(r, figure, 2);
            } else {
                r.call_hook(s0::fn::velm_object_part_set_animation, CallFlag::dropped);
            }
            // The turn about: 4 a frame while the heading lies beyond 4 either way.
            block(r, routine, kTurn);
            const Single heading = r.lwc1(8, kHeading, figure);
            const Single step = float_constant(r, 10, kTurnStep);
            const bool past = step.value() < heading.value();
            r.unreported([] {});  // c.lt.s $f10, $f8
            if (!r.branch(past, kTurnStepTaken)) {
                const Single below = r.let(16, -step);
                const bool under = heading.value() < below.value();
                r.unreported([] {});  // c.lt.s $f8, $f16
                if (r.branch(!under, kAdvance)) {
                    return;
                }
            }
            block(r, routine, kTurnStepTaken);
            r.jump(kAdvance, [&] { turn = moved(step); });
            return;
        }
        // The results: the pose once, then its loop every frame.
        block(r, routine, kLater);
        const Gpr counter = r.lh(reg::t3, layout.counter);
        const Gpr results_start = r.li(reg::t4, 80);
        const Gpr results = r.gpr(reg::t6);
        if (!r.branch(counter.u32() != results_start.u32(), kPoseLoop, [&] { r.li(reg::t6, 4); }) &&
            !r.branch(phase.u32() != results.u32(), kPoseLoop)) {
            r.let(reg::a0, moved(figure));
            r.call(layout.pose, layout.pose_routine, CallFlag::kept, [&] { r.let(reg::a1, moved(record)); });
        }
        block(r, routine, kPoseLoop);
        r.let(reg::a0, moved(figure));
        r.jal(layout.loop, layout.loop_routine, [&] { r.let(reg::a1, moved(record)); });
    }();
    if (r.address() == routine + kReturn) {
        // Only the free figure's branch comes here.
    } else {
        // The pose loop's report stands at its return address, where every phase's path meets.
        block(r, routine, kAdvance);
        r.call_hook(layout.loop, CallFlag::kept);
        Single depth_step = r.single(20);
        Single turn = r.single(22);
        r.let(reg::a0, moved(figure));
        r.let(reg::a1, moved(zero));
        r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep));
        r.call(s0::fn::velm_object_part_advance_anim, velm_object_part_advance_anim, CallFlag::dropped);
        // Toward the cursor before the finish, turned by the step from then on.
        const Gpr phase = r.lw(reg::t7, layout.phase);
        const Gpr early = r.unreported_result(reg::at, phase.s32() < 3 ? 1 : 0);  // slti at, t7, 3
        if (!r.branch(early.u32() != 0, kFace)) {
            r.lwc1(12, kHeading, figure);
            r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
                   [&] { r.let(14, moved(turn)); });
            r.jump(layout.turn_site);
            r.swc1(r.single(0), kHeading, figure, StoreTag{2, 0});
        } else {
            block(r, routine, kFace);
            r.call(layout.face, layout.face_routine, CallFlag::kept, [&] { r.let(reg::a0, moved(player)); });
            pad_to(r, routine, layout.face_site);
            r.swc1(r.single(0), kHeading, figure);
            r.jump(kDepth);
        }
        block(r, routine, kDepth);
        const Single z = r.lwc1(4, kDepthField, figure);
        r.swc1(r.let(0, z + depth_step), kDepthField, figure, StoreTag{1, 0});
    }
    block(r, routine, kReturn);
    r.ldc1(22, 48, r.gpr(reg::sp));
    r.ldc1(20, 40, r.gpr(reg::sp));
    close_frame(r, kFrame, kFourSaved);
}

void figure_face_cursor(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout) {
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kAim = 0x38;
    constexpr std::uint32_t kExit = 0x60;
    const std::uint32_t cursors = s0::objects::record(kFirstCursorRecord);
    // The figure lies 48 records before its cursor.
    constexpr std::int32_t kFigureFromCursor = -kRecordSize * static_cast<std::int32_t>(kFirstCursorRecord);
    RecordedRoutine r{rdram, ctx, layout.rom, layout.face};
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::t6, raised >> 16);
    const Gpr size = r.li(reg::t7, kRecordSize);
    const std::uint32_t product = player.u32() * size.u32();
    r.unreported([] {});  // mult t6, t7
    const Gpr high = r.lui(reg::t9, mips::high(cursors));
    const Gpr offset = r.unreported_result(reg::t8, product);  // mflo
    const Gpr cursor = r.let(reg::t9, high + offset);
    const Gpr present = r.lw(reg::t0, mips::low(cursors) + kObjectState, cursor);
    const Gpr four = r.gpr(reg::t1);
    if (!r.branch(present.u32() != 0, kAim, [&] { r.let(reg::t1, player << 2); })) {
        // No cursor: the figure keeps its heading, where the game left f0 as it was.
        r.jump(kExit, [&] { r.lwc1(0, mips::low(cursors) + kFigureFromCursor + kHeading, cursor); });
    } else {
        const Gpr eight = r.let(reg::t2, player << 3);
        const Gpr twelve = r.let(reg::t1, four + eight);
        const Gpr lanes_high = r.lui(reg::t3, mips::high(layout.lanes));
        const Gpr lane_at = r.let(reg::t3, lanes_high + twelve);
        const Single lane = r.lwc1(4, mips::low(layout.lanes), lane_at);
        const Single x = r.lwc1(6, mips::low(cursors), cursor);
        r.mtc1(r.li(reg::at, std::bit_cast<std::int32_t>(-layout.depth)), 14);
        r.jal(s0::fn::velm_atan2_deg360, velm_atan2_deg360, [&] { r.let(12, x - lane); });
    }
    block(r, layout.face, kExit);
    r.call_hook(s0::fn::velm_atan2_deg360, CallFlag::dropped);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

void figure_results_pose(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout) {
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kWinner = 0x1C;
    constexpr std::uint32_t kWinnerCases = 0x54;
    constexpr std::uint32_t kLoser = 0x84;
    constexpr std::uint32_t kLoserCases = 0x90;
    constexpr std::uint32_t kStore = 0xC0;
    constexpr std::uint32_t kReturn = 0xC4;
    const std::uint32_t routine = layout.pose;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.sw(r.gpr(reg::a1), kFrame + 4, sp);
    const Gpr rank = r.lh(reg::t6, layout.rank, r.gpr(reg::a1));
    if (!r.branch(rank.u32() == 0, kWinner, [&] { r.li(reg::a2, 5); })) {
        r.li(reg::a2, 4);
    }
    block(r, routine, kWinner);
    r.call(s0::fn::velm_object_part_set_animation, velm_object_part_set_animation, CallFlag::dropped,
           [&] { r.let(reg::a1, moved(r.gpr(reg::zero))); });
    // The loop frame of the pose by the character, through the table of the pose.
    const auto store_loop_frame = [&](const Gpr& record, const Gpr& entry, std::uint32_t c) {
        const Gpr again = r.lh(reg::t8, layout.rank, record);
        const Gpr tables_high = r.lui(reg::at, mips::high(layout.winner_loops));
        const Gpr slot = r.let(reg::at, tables_high + entry);
        std::int16_t frame = 0;
        if (!r.branch(again.u32() != 0, kLoser, [&] { r.lw(reg::t1, mips::low(layout.winner_loops), slot); })) {
            r.ret();  // jr t1; nop
            r.at(kWinnerCases + 8 * c);
            frame = kWinnerLoops[c];
        } else {
            r.lw(reg::t1, mips::low(layout.loser_loops), slot);
            r.ret();  // jr t1; nop
            block(r, routine, kLoserCases);
            r.at(kLoserCases + 8 * c);
            frame = kLoserLoops[c];
        }
        r.jump(kStore, [&] { r.li(reg::t1, frame); });
        r.sh(r.gpr(reg::t1), kPoseLoopFrame, record);
    };
    const Gpr record = r.lw(reg::t7, kFrame + 4, sp);
    const Gpr character = r.lh(reg::t9, 0, record);
    // One test of the character for both tables, which lie in one 64 KiB page.
    const Gpr inside = r.unreported_result(reg::at, character.u32() < kLoserLoops.size() ? 1 : 0);  // sltiu
    const Gpr entry = r.gpr(reg::t0);
    if (!r.branch(inside.u32() == 0, kReturn, [&] { r.let(reg::t0, character << 2); })) {
        store_loop_frame(record, entry, character.u32());
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

void figure_pose_loop(std::uint8_t* rdram, guest_context* ctx, const FigureLayout& layout) {
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kLoopBack = 0x68;
    constexpr std::uint32_t kReturn = 0x7C;
    const std::uint32_t routine = layout.loop;
    RecordedRoutine r{rdram, ctx, layout.rom, routine};
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.sw(r.gpr(reg::a1), kFrame + 4, sp);
    r.sw(r.gpr(reg::a0), kFrame, sp);
    const std::uint32_t figure = r.gpr(reg::a0).u32();
    // The model is latched for the native road before the test, and read after it.
    velm_native_sample_object_model_animation(rdram, ctx, 0);
    r.call(s0::fn::velm_object_part_anim_ended, velm_object_part_anim_ended, CallFlag::dropped,
           [&] { r.let(reg::a1, moved(zero)); });
    {
        NativeHookSite site{ctx};
        const std::uint32_t ended = site.v0;
        site.a0 = s0::velm_object_record{r.mem(), figure}.part_handle(0);
        velm_native_sample_model_animation(rdram, ctx);
        site.v0 = ended;
    }
    const Gpr record = r.gpr(reg::t6);
    const auto with_figure = [&] { r.lw(reg::a0, kFrame, sp); };
    if (!r.branch(r.gpr(reg::v0).u32() == 0, kReturn, [&] { r.lw(reg::t6, kFrame + 4, sp); })) {
        const Gpr loop_frame = r.lh(reg::t7, kPoseLoopFrame, record);
        const Gpr hold = r.li(reg::t8, -1);
        if (!r.branch(loop_frame.u32() != hold.u32(), kLoopBack, with_figure)) {
            // Held: paused on its last whole frame.
            r.let(reg::a1, moved(zero));
            r.call(s0::fn::velm_object_part_set_anim_paused, velm_object_part_set_anim_paused, CallFlag::dropped,
                   [&] { r.li(reg::a2, 1); });
            with_figure();
            r.call(s0::fn::velm_object_part_get_anim_length, velm_object_part_get_anim_length, CallFlag::dropped,
                   [&] { r.let(reg::a1, moved(zero)); });
            const recording::FloatWord whole = r.let(4, recording::truncated(r.single(0)));
            const Single last = r.let(6, recording::to_single(whole));
            r.mfc1(reg::a2, last);
            with_figure();
            r.call(s0::fn::velm_object_part_set_anim_time, velm_object_part_set_anim_time, CallFlag::dropped,
                   [&] { r.let(reg::a1, moved(zero)); });
            r.jump(kReturn);
        } else {
            const recording::FloatWord word = r.mtc1_word(loop_frame, 8);
            const Single time = r.let(10, recording::to_single(word));
            r.mfc1(reg::a2, time);
            r.jal(s0::fn::velm_object_part_set_anim_time, velm_object_part_set_anim_time,
                  [&] { r.let(reg::a1, moved(zero)); });
        }
    }
    // The time setting's report stands at its return address, where every path ends.
    block(r, routine, kReturn);
    r.call_hook(s0::fn::velm_object_part_set_anim_time, CallFlag::dropped);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

}  // namespace game::twin_throwing
