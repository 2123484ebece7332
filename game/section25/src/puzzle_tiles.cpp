// The tiles' animation. Over the 24 ticks of the opening fly-out the ninth tile turns twice about
// x and leaves its cell as the hole; for the winner it flies back in and, at phase timer 19, every
// tile jumps 400 units off the board while the reveal tiles take the home positions.
#include "game/section25/puzzle_tiles.h"

#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section25/addresses.h"
#include "game/section25/puzzle_scramble.h"
#include "recording_steps.h"

using namespace game::section25;

namespace puzzle_tiles {

using Player = velm_s25_player;
namespace s0 = game::section00;
using Object = s0::objects::velm_object_record;

constexpr std::int32_t kSlideSound = 286;
constexpr std::int32_t kLevel = 255;
constexpr std::int32_t kNoSlot = -1;
constexpr std::int32_t kScrambleBelow = 85;
constexpr std::int32_t kFlyOutFirst = 86;
constexpr std::int32_t kFlyOutEnd = 110;
constexpr std::int32_t kResultBelow = 61;
constexpr std::int32_t kFlyInFirst = 20;
constexpr std::int32_t kFlyInEnd = 60;
constexpr std::int32_t kHandOverTick = 19;
constexpr std::int32_t kNinthTile = 8;
constexpr std::uint32_t kTileObjectStride = s0::objects::kRecordSize * kTilesPerPlayer;

// The float bits of the motion's constants.
constexpr std::uint32_t kTurnOut = 0x41F00000;   // 30.0
constexpr std::uint32_t kRise = 0x41200000;      // 10.0
constexpr std::uint32_t kFarX = 0x43FA0000;      // 500.0
constexpr std::uint32_t kFarY = 0xC3FA0000;      // -500.0
constexpr std::uint32_t kStepBack = 0xC1000000;  // -8.0
constexpr std::uint32_t kStepOn = 0x41000000;    // 8.0
constexpr std::uint32_t kTurnIn = 0x42340000;    // 45.0
constexpr std::uint32_t kSink = 0xC1200000;      // -10.0
constexpr std::uint32_t kOffBoard = 0x43C80000;  // 400.0

// Section data: the tiles' home positions, x, y, z per tile; the ninth's is the fly-in's target.
constexpr std::uint32_t kTileHomes = 0x801C6DC0;
constexpr std::uint32_t kHomeStride = 12;
constexpr std::uint32_t kNinthHomeX = kTileHomes + kHomeStride * kNinthTile;
constexpr std::uint32_t kNinthHomeY = kNinthHomeX + 4;

constexpr std::uint32_t kFrontTiles = s0::objects::kArray;
constexpr std::uint32_t kRevealTiles = s0::objects::kArray + s0::objects::kRecordSize * reveal_slot(0, 0);

// The delta registers: dx, dy, dz, ax, ay; f20 keeps the new rotation about x across the second turn.
constexpr unsigned kDx = 22;
constexpr unsigned kDy = 24;
constexpr unsigned kDz = 26;
constexpr unsigned kAx = 28;
constexpr unsigned kAy = 30;
constexpr unsigned kTurnedX = 20;

// lui at, bits; mtc1 at, f: a delta from its float bits.
void set_delta(RecordedRoutine& r, unsigned f, std::uint32_t bits) {
    r.lui(reg::at, bits);
    r.mtc1(r.gpr(reg::at), f);
}

// c.lt.s a, b and the branch that skips the block while it is false.
template <typename Delay>
bool skips_unless_below(RecordedRoutine& r, float a, float b, std::uint32_t target, Delay&& delay) {
    r.unreported([] {});
    return r.branch(!(a < b), target, delay);
}

// The two sprite animations of object `object`, part slot 1 then 2.
void step_sprites(RecordedRoutine& r, const Gpr& object) {
    for (const std::int32_t slot : {1, 2}) {
        r.let(reg::a0, moved(object));
        r.call(s0::fn::velm_object_part_sprite_anim_step, velm_object_part_sprite_anim_step, CallFlag::dropped,
               [&] { r.li(reg::a1, slot); });
    }
}

}  // namespace puzzle_tiles

void velm_s25_update_tiles(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_tiles;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_update_tiles);
    constexpr std::int32_t kFrame = 88;
    constexpr std::uint32_t kScramble = 0x84;
    constexpr std::uint32_t kAll = 0xCC;
    constexpr std::uint32_t kTiles = 0xD4;
    constexpr std::uint32_t kTile = 0xF0;
    constexpr std::uint32_t kFlyOutY = 0x178;
    constexpr std::uint32_t kResult = 0x19C;
    constexpr std::uint32_t kFlyInY = 0x20C;
    constexpr std::uint32_t kHandOver = 0x23C;
    constexpr std::uint32_t kSlide = 0x254;
    constexpr std::uint32_t kTurn = 0x2E0;
    constexpr std::uint32_t kAdvance = 0x378;
    constexpr std::uint32_t kReturn = 0x398;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 32}, {reg::s3, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    for (unsigned f = 20; f <= 30; f += 2) {
        r.sdc1(r.dbl(f), static_cast<std::int32_t>(40 + 4 * (f - 20)), sp);
    }
    r.let(reg::s3, r.gpr(reg::a0) << 16);
    const Gpr n = r.let(reg::s3, r.gpr(reg::s3) >> 16);
    const Gpr record = r.let(reg::s2, moved(r.gpr(reg::a1)));

    // The slide sound, a few ticks after the slide started.
    Gpr countdown = r.lh(reg::t6, Player::kSlideSound, record);
    if (!r.branch(countdown.s32() <= 0, kScramble)) {
        countdown = countdown - 1;
        r.sh(countdown, Player::kSlideSound, record);
        r.let(reg::t6, countdown << 16);
        r.let(reg::t6, countdown >> 16);
        const Gpr one = r.li(reg::at, 1);
        if (!r.branch(countdown.u32() != one.u32(), kScramble)) {
            r.li(reg::a0, kSlideSound);
            r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                   [&] { r.li(reg::a1, 1); });
            const Gpr slot = r.gpr(reg::v0);
            const Gpr none = r.li(reg::at, kNoSlot);
            if (!r.branch(slot.u32() == none.u32(), kScramble, [&] { r.let(reg::a0, moved(slot)); })) {
                r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                      [&] { r.li(reg::a1, kLevel); });
            }
        }
    }
    r.at(kScramble);
    r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);

    // The opening's scramble steps, one a tick below timer 85.
    const Gpr phase = r.lw(reg::t7, kPhase);
    if (!r.branch(phase.u32() != 0, kTiles)) {
        const Gpr timer = r.lh(reg::t8, kPhaseTimer);
        const Gpr early = r.unreported_result(reg::at, timer.s32() < kScrambleBelow ? 1 : 0);
        if (!r.branch(early.u32() == 0, kTiles)) {
            const Gpr level = r.lw(reg::t9, game_state::kLevel);
            const Gpr own = r.li(reg::at, game_state::kOwnScrambles);
            if (!r.branch(level.u32() != own.u32(), kAll)) {
                r.call(fn::velm_s25_scramble_one, velm_s25_scramble_one, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(record)); });
                r.jump(kTiles);
            } else {
                r.jal(fn::velm_s25_scramble_all, velm_s25_scramble_all, [&] { r.let(reg::a0, moved(n)); });
            }
        }
    }
    r.at(kTiles);
    r.call_hook(fn::velm_s25_scramble_all, CallFlag::kept);

    Gpr i = r.let(reg::s1, moved(zero));
    const Gpr stride = r.li(reg::t0, static_cast<std::int32_t>(kTileObjectStride));
    r.unreported([] {});                                                      // multu
    const Gpr offset = r.unreported_result(reg::t1, n.u32() * stride.u32());  // mflo
    const Gpr first = r.let(reg::t2, r.lui(reg::t2, mips::high(kFrontTiles)) + mips::low(kFrontTiles));
    Gpr tile = r.let(reg::s0, first + offset);
    bool ended = false;
    for (;;) {
        r.at(kTile);
        const Gpr state = r.lw(reg::t3, static_cast<std::int32_t>(Object::kState), tile);
        if (r.branch(state.u32() == 0, kReturn)) {
            ended = true;
            break;
        }
        for (const unsigned f : {kDx, kDy, kDz, kAx, kAy}) {
            r.mtc1(zero, f);
        }
        const Gpr now_phase = r.lw(reg::t7, kPhase);
        const Gpr now_timer = r.lh(reg::t8, kPhaseTimer);
        const std::int32_t t = now_timer.s32();
        if (!r.branch(now_phase.u32() != 0, kResult)) {
            // The ninth tile's fly-out leaves its cell as the hole.
            r.unreported_result(reg::at, t < kFlyOutFirst ? 1 : 0);
            bool flies = !r.branch(r.gpr(reg::at).u32() != 0, kSlide);
            if (flies) {
                r.unreported_result(reg::at, t < kFlyOutEnd ? 1 : 0);
                const Gpr ninth = r.gpr(reg::t9);
                flies = !r.branch(r.gpr(reg::at).u32() == 0, kSlide, [&] { r.li(reg::t9, kNinthTile); });
                if (flies) {
                    flies = !r.branch(i.u32() != ninth.u32(), kSlide);
                }
            }
            if (flies) {
                set_delta(r, kAx, kTurnOut);
                set_delta(r, kDz, kRise);
                const Single x = r.lwc1(4, 0, tile);
                r.lui(reg::at, kFarX);
                const Single far_x = r.mtc1(r.gpr(reg::at), 6);
                if (!skips_unless_below(r, x.value(), far_x.value(), kFlyOutY, [] {})) {
                    set_delta(r, kDx, kStepBack);
                }
                r.at(kFlyOutY);
                const Single y = r.lwc1(8, 4, tile);
                r.lui(reg::at, kFarY);
                const Single far_y = r.mtc1(r.gpr(reg::at), 10);
                if (!skips_unless_below(r, far_y.value(), y.value(), kSlide, [] {})) {
                    r.lui(reg::at, kStepOn);
                    r.jump(kSlide, [&] { r.mtc1(r.gpr(reg::at), kDy); });
                }
            }
        } else {
            // The winner's result: the fly-in, then the hand-over.
            r.at(kResult);
            const Gpr result_phase = r.li(reg::t6, kPhaseResult);
            bool winner = !r.branch(now_phase.u32() != result_phase.u32(), kSlide,
                                    [&] { r.unreported_result(reg::at, t < kResultBelow ? 1 : 0); });
            if (winner) {
                winner = !r.branch(r.gpr(reg::at).u32() == 0, kSlide);
            }
            if (winner) {
                const Gpr no_winner = r.lh(reg::t9, kNoWinner);
                const Gpr one = r.li(reg::at, 1);
                winner = !r.branch(no_winner.u32() == one.u32(), kSlide);
            }
            if (winner) {
                const Gpr place = r.lh(reg::t0, Player::kPlace, record);
                winner = !r.branch(place.u32() != 0, kSlide);
            }
            if (winner) {
                const Gpr ninth = r.gpr(reg::t5);
                r.unreported_result(reg::at, t < kFlyInFirst ? 1 : 0);
                bool flies_in = !r.branch(r.gpr(reg::at).u32() != 0, kHandOver,
                                          [&] { r.unreported_result(reg::at, t < kFlyInEnd ? 1 : 0); });
                if (flies_in) {
                    flies_in = !r.branch(r.gpr(reg::at).u32() == 0, kHandOver, [&] { r.li(reg::t5, kNinthTile); });
                }
                if (flies_in) {
                    flies_in = !r.branch(i.u32() != ninth.u32(), kHandOver);
                }
                if (flies_in) {
                    const Single x = r.lwc1(4, 0, tile);
                    const Single home_x = r.lwc1(6, kNinthHomeX);
                    if (!skips_unless_below(r, x.value(), home_x.value(), kFlyInY, [] {})) {
                        set_delta(r, kDx, kStepOn);
                    }
                    r.at(kFlyInY);
                    const Single y = r.lwc1(8, 4, tile);
                    const Single home_y = r.lwc1(10, kNinthHomeY);
                    if (!skips_unless_below(r, home_y.value(), y.value(), kHandOver, [] {})) {
                        set_delta(r, kDy, kStepBack);
                        set_delta(r, kAx, kTurnIn);
                        set_delta(r, kDz, kSink);
                    }
                }
                r.at(kHandOver);
                const Gpr tick = r.li(reg::t5, kHandOverTick);
                if (!r.branch(now_timer.u32() != tick.u32(), kSlide)) {
                    r.lui(reg::at, kOffBoard);
                    r.mtc1(r.gpr(reg::at), kDx);
                    r.mtc1(r.gpr(reg::at), kDy);
                }
            }
        }

        // The sliding tile moves by the slide's steps instead.
        r.at(kSlide);
        const Gpr last = r.lh(reg::t1, Player::kLastMoved, record);
        Gpr left = r.gpr(reg::t2);
        bool slides = !r.branch(last.u32() != i.u32(), kTurn, [&] { r.lh(reg::t2, Player::kSlideLeft, record); });
        if (slides) {
            slides = !r.branch(left.u32() == 0, kTurn);
        }
        if (slides) {
            const Gpr step_x = r.lh(reg::t3, Player::kSlideStepX, record);
            r.let(kDx, to_single(r.mtc1_word(step_x, 4)));
            const Gpr step_y = r.lh(reg::t4, Player::kSlideStepY, record);
            const FloatWord step_y_word = r.mtc1_word(step_y, 6);
            r.jump(kTurn, [&] { r.let(kDy, to_single(step_y_word)); });
        } else if (r.address() != kTurn) {
            r.jump(kTurn);
        }

        r.at(kTurn);
        r.lwc1(12, static_cast<std::int32_t>(Object::kRotation), tile);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
               [&] { r.let(14, moved(r.single(kAx))); });
        const Single turned_x = r.let(kTurnedX, moved(r.single(0)));
        r.lwc1(12, static_cast<std::int32_t>(Object::kRotation) + 4, tile);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
               [&] { r.let(14, moved(r.single(kAy))); });
        r.swc1(turned_x, static_cast<std::int32_t>(Object::kRotation), tile, {2});
        r.swc1(r.single(0), static_cast<std::int32_t>(Object::kRotation) + 4, tile, {2});
        // The hand-over's jump is no motion to follow between ticks.
        const auto position_tag = [&] {
            const bool jump = r.mem().s32(kPhase) == kPhaseResult && r.mem().s16(kPhaseTimer) == kHandOverTick;
            return StoreTag{jump ? 0u : 1u};
        };
        const Single x = r.lwc1(4, 0, tile);
        r.swc1(r.let(6, x + r.single(kDx)), 0, tile, position_tag());
        const Single y = r.lwc1(8, 4, tile);
        const Single z = r.lwc1(16, 8, tile);
        const Single new_y = r.let(10, y + r.single(kDy));
        const Single new_z = r.let(18, z + r.single(kDz));
        r.nop();
        r.nop();
        r.swc1(new_y, 4, tile, position_tag());
        r.swc1(r.let(4, moved(new_z)), 8, tile, {1});
        step_sprites(r, tile);
        i = i + 1;
        const Gpr more = r.unreported_result(reg::at, i.s32() < static_cast<std::int32_t>(kTilesPerPlayer) ? 1 : 0);
        if (!r.branch(more.u32() != 0, kTile,
                      [&] { tile = tile + static_cast<std::int32_t>(s0::objects::kRecordSize); })) {
            break;
        }
    }
    if (!ended) {
        // The slide's progress: the travel counts toward 0 by the step that moves.
        const Gpr travel = r.lh(reg::t0, Player::kSlideLeft, record);
        if (!r.branch(travel.u32() == 0, kReturn)) {
            Gpr step = r.lh(reg::t1, Player::kSlideStepX, record);
            if (!r.branch(step.u32() != 0, kAdvance)) {
                r.lh(reg::t1, Player::kSlideStepY, record);
            }
            r.at(kAdvance);
            Gpr next = r.let(reg::t2, travel + step);
            next = next << 16;
            next = next >> 16;
            r.sh(next, Player::kSlideLeft, record);
            if (!r.branch(next.u32() != 0, kReturn)) {
                r.sh(zero, Player::kSlideStepX, record);
                r.sh(zero, Player::kSlideStepY, record);
            }
        }
    }
    r.at(kReturn);
    reload_all(r, saved);
    for (unsigned f = 20; f <= 30; f += 2) {
        r.ldc1(f, static_cast<std::int32_t>(40 + 4 * (f - 20)), sp);
    }
    r.ret([&] { r.release(kFrame); });
}

void velm_s25_update_reveal_tiles(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_tiles;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_update_reveal_tiles);
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kTile = 0x48;
    constexpr std::uint32_t kNext = 0xC8;
    constexpr std::uint32_t kReturn = 0xDC;
    const Gpr zero = r.gpr(reg::zero);
    const SavedRegisters saved = {{reg::ra, 32}, {reg::s3, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr n = r.let(reg::t6, r.gpr(reg::t6) >> 16);
    const Gpr stride = r.li(reg::t7, static_cast<std::int32_t>(kTileObjectStride));
    r.unreported([] {});                                                      // multu
    const Gpr offset = r.unreported_result(reg::t8, n.u32() * stride.u32());  // mflo
    const Gpr first = r.let(reg::t9, r.lui(reg::t9, mips::high(kRevealTiles)) + mips::low(kRevealTiles));
    Gpr tile = r.let(reg::s0, first + offset);
    const Gpr record = r.let(reg::s2, moved(r.gpr(reg::a1)));
    Gpr i = r.let(reg::s1, moved(zero));
    Gpr home = r.let(reg::s3, r.lui(reg::s3, mips::high(kTileHomes)) + mips::low(kTileHomes));
    for (;;) {
        r.at(kTile);
        const Gpr state = r.lw(reg::t0, static_cast<std::int32_t>(Object::kState), tile);
        if (r.branch(state.u32() == 0, kReturn)) {
            break;
        }
        step_sprites(r, tile);
        const Gpr no_winner = r.lh(reg::t1, kNoWinner);
        if (r.branch(no_winner.u32() != 0, kReturn)) {
            break;
        }
        const Gpr phase = r.lw(reg::t2, kPhase);
        const Gpr before = r.unreported_result(reg::at, phase.s32() < kPhaseResult ? 1 : 0);
        bool places = !r.branch(before.u32() != 0, kNext);
        if (places) {
            const Gpr place = r.lh(reg::t3, Player::kPlace, record);
            places = !r.branch(place.u32() != 0, kNext);
        }
        if (places) {
            const Gpr timer = r.lh(reg::t4, kPhaseTimer);
            const Gpr tick = r.li(reg::t5, kHandOverTick);
            places = !r.branch(timer.u32() != tick.u32(), kNext);
        }
        if (places) {
            for (std::int32_t axis = 0; axis < 3; ++axis) {
                const Single value = r.lwc1(static_cast<unsigned>(4 + 2 * axis), 4 * axis, home);
                r.swc1(value, 4 * axis, tile);
            }
        }
        r.at(kNext);
        i = i + 1;
        home = home + static_cast<std::int32_t>(kHomeStride);
        const Gpr more = r.unreported_result(reg::at, i.s32() < static_cast<std::int32_t>(kTilesPerPlayer) ? 1 : 0);
        if (!r.branch(more.u32() != 0, kTile,
                      [&] { tile = tile + static_cast<std::int32_t>(s0::objects::kRecordSize); })) {
            break;
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, saved);
}
