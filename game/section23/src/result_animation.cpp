// The result animation. Its first tick only sets the outcome's animation up; every later tick
// restarts the outcome's sprite animation, starts the character's sound once the animation passed
// its frame (once a game: the sound slot word keeps the slot it got, and a tick that got none tries
// again), and at the animation's end holds its last whole frame or runs it on from a frame.
#include "game/section23/result_animation.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section23/addresses.h"
#include "game/section23/player.h"
#include "recorded.h"

#include <bit>

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section23;

namespace result_animation {

// What a character does with one outcome: its sound at `sound_frame`, and at the end a hold (a
// negative `loop_from`) or the animation run on from `loop_from`.
struct Ending {
    float sound_frame;
    std::int32_t sound;
    float loop_from;
};
constexpr float kHold = -1.0f;

// By outcome (won, lost), then by character.
constexpr Ending kEndings[2][kCharacterCount] = {
    {{15.0f, 4, kHold},
     {40.0f, 163, 64.0f},
     {48.0f, 196, kHold},
     {0.0f, 185, kHold},
     {12.0f, 152, kHold},
     {0.0f, 174, 12.0f}},
    {{0.0f, 2, 48.0f},
     {48.0f, 165, kHold},
     {48.0f, 198, 80.0f},
     {15.0f, 187, kHold},
     {48.0f, 154, kHold},
     {44.0f, 176, 96.0f}},
};

constexpr std::int32_t kFrame = 32;
constexpr std::int32_t kNoSlot = -1;
constexpr std::uint32_t kSoundLevel = 255;
constexpr std::uint32_t kModelPart = 0;
constexpr std::uint32_t kSpritePart = 2;

// The blocks' offsets: the outcome's sprite start, the dispatch by character, one block per
// outcome and character, the two end behaviours, the new request, the animation change.
constexpr std::uint32_t kWon = 0x30;
constexpr std::uint32_t kLoseSprite = 0x68;
constexpr std::uint32_t kDispatch = 0x7C;
constexpr std::uint32_t kCases = 0xA8;
constexpr std::uint32_t kCaseSize = 0x80;
constexpr std::uint32_t kCaseSkipSound = 0x5C;
constexpr std::uint32_t kCaseEnd = 0x70;
constexpr std::uint32_t kHoldEnd = 0x6A8;
constexpr std::uint32_t kLoopEnd = 0x6E4;
constexpr std::uint32_t kNewRequest = 0x6F8;
constexpr std::uint32_t kChange = 0x700;
constexpr std::uint32_t kReturn = 0x730;

// jal `callee` on the character's object and part 0 (move a1, zero in the delay slot).
void on_model(RecordedRoutine& r, const Gpr& object, std::uint32_t callee) {
    r.let(reg::a0, moved(object));
    r.call(callee, get_function(callee), CallFlag::dropped, [&] { r.let(reg::a1, moved(r.gpr(0))); });
}

void start_sprite(RecordedRoutine& r, const Gpr& object, std::uint32_t script) {
    r.let(reg::a0, moved(object));
    r.li(reg::a1, static_cast<std::int32_t>(kSpritePart));
    const Gpr high = r.lui(reg::a2, mips::high(script));
    r.call(s0::fn::velm_object_part_start_sprite_anim, get_function(s0::fn::velm_object_part_start_sprite_anim),
           CallFlag::dropped, [&] { r.let(reg::a2, high + mips::low(script)); });
}

// One outcome's block for one character: the sound once its frame is reached, then the end test;
// the end behaviour is one of the two shared tails.
void run_case(RecordedRoutine& r, const Gpr& object, const Ending& ending, std::uint32_t block) {
    r.at(block);
    on_model(r, object, s0::fn::velm_object_part_get_anim_time);
    const Single time = r.single(0);
    const Single frame = float_constant(r, 4, ending.sound_frame);
    const bool early = time.value() < frame.value();
    r.nop();  // c.lt.s f0, f4
    if (!r.branch(early, block + kCaseSkipSound)) {
        const Gpr held = r.lw(reg::t2, kResultSound);
        const Gpr none = r.li(reg::at, kNoSlot);
        if (!r.branch(held.u32() != none.u32(), block + kCaseSkipSound)) {
            r.li(reg::a0, ending.sound);
            r.call(s0::fn::velm_sound_play_effect, get_function(s0::fn::velm_sound_play_effect), CallFlag::dropped,
                   [&] { r.li(reg::a1, 1); });
            const Gpr slot = r.gpr(reg::v0);
            r.sw(slot, mips::low(kResultSound), r.lui(reg::at, mips::high(kResultSound)));
            const Gpr failed = r.li(reg::at, kNoSlot);
            if (!r.branch(slot.u32() == failed.u32(), block + kCaseSkipSound, [&] { r.let(reg::a0, moved(slot)); })) {
                r.call(s0::fn::velm_sound_set_channel_param, get_function(s0::fn::velm_sound_set_channel_param),
                       CallFlag::dropped, [&] { r.li(reg::a1, static_cast<std::int32_t>(kSoundLevel)); });
            }
        }
    }
    r.at(block + kCaseSkipSound);
    r.let(reg::a0, moved(object));
    const bool ended = part0_animation_ended(r, object);
    if (r.branch(!ended, kChange)) {
        return;
    }
    r.at(block + kCaseEnd);
    if (ending.loop_from == kHold) {
        r.jump(kHoldEnd);
        // The last whole frame stays: the length truncated towards zero.
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_set_anim_paused, get_function(s0::fn::velm_object_part_set_anim_paused),
               CallFlag::dropped, [&] { r.li(reg::a2, 1); });
        on_model(r, object, s0::fn::velm_object_part_get_anim_length);
        const FloatWord whole = r.let(6, truncated(r.single(0)));
        r.mfc1(reg::a2, r.let(8, to_single(whole)));
        on_model(r, object, s0::fn::velm_object_part_set_anim_time);
    } else {
        r.lui(reg::a2, std::bit_cast<std::uint32_t>(ending.loop_from));
        r.jump(kLoopEnd);
        on_model(r, object, s0::fn::velm_object_part_set_anim_time);
    }
    r.jump(kChange);
}

}  // namespace result_animation

void velm_s23_mini_801C69CC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace result_animation;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_mini_801C69CC);
    static constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s0, 24}};
    open_frame(r, kFrame, kSaved);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a0)));
    // Lost while fewer targets were hit than the game had: the test of the best time.
    const Gpr hits = r.lw(reg::t6, kHitCount);
    const Gpr targets = r.lw(reg::t7, kTargetCount);
    const bool lost = hits.s32() < targets.s32();
    r.unreported_result(reg::at, lost ? 1 : 0);  // slt at, t6, t7
    if (!r.branch(!lost, kWon, [&] { r.li(reg::t8, kWinAnimation); })) {
        r.li(reg::t8, kLoseAnimation);
    }
    r.at(kWon);
    const Gpr outcome = r.gpr(reg::t8);
    const Gpr requested = r.lw(reg::t9, kPlayerRecord + velm_s23_player_record::kRequestedAnimation);
    if (r.branch(requested.u32() != outcome.u32(), kNewRequest)) {
        r.sw(outcome, kPlayerRecord + velm_s23_player_record::kRequestedAnimation);
    } else {
        const Gpr lose = r.li(reg::at, kLoseAnimation);
        if (!r.branch(outcome.u32() == lose.u32(), kLoseSprite)) {
            start_sprite(r, object, kWinSpriteScript);
            r.jump(kDispatch);
        } else {
            start_sprite(r, object, kLoseSpriteScript);
        }
        r.at(kDispatch);
        const Gpr character = r.lw(reg::t0, kPlayerRecord);
        const bool has_case = character.u32() < static_cast<std::uint32_t>(kCharacterCount);
        r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, t0, 6
        if (!r.branch(!has_case, kChange)) {
            const std::uint32_t index = (lost ? kCharacterCount : 0) + character.u32();
            run_case(r, object, kEndings[lost ? 1 : 0][character.u32()], kCases + kCaseSize * index);
        }
    }
    r.at(kChange);
    const Gpr wanted = r.lw(reg::t0, kPlayerRecord + velm_s23_player_record::kRequestedAnimation);
    const Gpr current = r.lw(reg::t1, kPlayerRecord + velm_s23_player_record::kAnimation);
    if (!r.branch(wanted.u32() == current.u32(), kReturn)) {
        r.sw(wanted, kPlayerRecord + velm_s23_player_record::kAnimation);
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_set_animation, get_function(s0::fn::velm_object_part_set_animation),
               CallFlag::dropped, [&] { r.let(reg::a2, moved(wanted)); });
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}
