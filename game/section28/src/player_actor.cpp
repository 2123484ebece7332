// The players' actors, recorded (recording_steps.h). Gravity and the bomb's release frame ask the
// native time simulation inside a slice, so the same code serves whole ticks and slices; outside
// one, gravity is the plain subtraction and the release the exact frame.
#include "game/section28/player_actor.h"

#include "game/section00/addresses.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section28/addresses.h"
#include "game/section28/bomb_launch.h"
#include "game/section28/player_steering.h"
#include "osemu/os_records.h"
#include "recording_steps.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"

#include <bit>
#include <cmath>

namespace s0 = game::section00;
using namespace game::section28;
using game::recording::Double;
using game::recording::FloatWord;

namespace section28_actor {

// The section's data.
constexpr std::uint32_t kDegreesToRadians = 0x801C8790;  // f64
constexpr std::uint32_t kSquareFactors = 0x801C864C;     // 4 x f32 per player: inner x, outer x, inner z, outer z
constexpr std::uint32_t kKnockedOutSprite = 0x801C8638;
constexpr std::uint32_t kFirstPlaceSprite = 0x801C862C;
constexpr std::uint32_t kLowerPlaceSprite = 0x801C8620;
constexpr std::uint32_t kActionTable = 0x801C87A0;    // actions 2..7
constexpr std::uint32_t kHitVoiceTable = 0x801C87B8;  // characters 0..5
constexpr std::uint32_t kKnockOutVoiceTable = 0x801C87D0;

constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(s0::velm_object_record::kState);
constexpr std::int32_t kWorkOffset = static_cast<std::int32_t>(s0::velm_object_record::kWork);
constexpr std::int32_t kModelHandle = static_cast<std::int32_t>(s0::velm_object_record::kPartHandles);
constexpr std::int32_t kDrawX = 0x00;
constexpr std::int32_t kDrawY = 0x04;
constexpr std::int32_t kDrawZ = 0x08;
constexpr std::int32_t kPositionX = static_cast<std::int32_t>(s0::velm_object_record::kWorldPosition);
constexpr std::int32_t kPositionY = kPositionX + 4;
constexpr std::int32_t kPositionZ = kPositionX + 8;

// The actor's work block.
constexpr std::int32_t kSpeed = 0x00;
constexpr std::int32_t kHeading = 0x04;
constexpr std::int32_t kVelocityX = 0x10;
constexpr std::int32_t kVelocityY = 0x14;
constexpr std::int32_t kVelocityZ = 0x18;
constexpr std::int32_t kGravity = 0x1C;
constexpr std::int32_t kKind = 0x20;
constexpr std::int32_t kAction = 0x4C;
constexpr std::int32_t kCharacter = 0x50;
constexpr std::int32_t kPlayer = 0x54;
constexpr std::int32_t kHitPoints = 0xD0;
constexpr std::int32_t kGuard = 0xD8;
constexpr std::int32_t kOwner = 0xDB;

// The player record.
constexpr std::int32_t kStateCharacter = 0x00;
constexpr std::int32_t kStrongThrow = 0x0C;
constexpr std::int32_t kRank = 0x14;
constexpr std::int32_t kComputer = 0x18;
constexpr std::int32_t kThrowRequest = 0x20;
constexpr std::int32_t kThrowCount = 0x2C;

constexpr std::int32_t kIdle = 0;
constexpr std::int32_t kThrow = 2;
constexpr std::int32_t kHit = 3;
constexpr std::int32_t kKnockedOut = 4;
constexpr std::int32_t kFirstPlacePose = 6;
constexpr std::int32_t kLowerPlacePose = 7;
constexpr std::uint32_t kTabledActions = 6;  // 2..7

constexpr float kTerminalSpeed = -50.0f;
constexpr float kInnerEdge = 74.0f;
constexpr float kOuterEdge = 301.0f;
constexpr float kReleaseFrame = 15.0f;
// A throw past this frame may start again; steering may cancel it (the steering routine).
constexpr float kThrowRestartFrame = 24.0f;
constexpr float kKnockedOutHoldFrame = 234.0f;
constexpr float kAnimationStep = 3.0f;
// The frame a lower-placed pose goes on from at its end, by character; the others hold.
constexpr float kPoseLoopFrame0 = 48.0f;
constexpr float kPoseLoopFrame2 = 80.0f;
constexpr float kPoseLoopFrame5 = 96.0f;

constexpr std::int32_t kThrowVoice = 211;
constexpr std::int32_t kHitVoices[kCharacterCount] = {2, 161, 194, 183, 150, 172};
constexpr std::int32_t kKnockOutVoices[kCharacterCount] = {3, 162, 195, 184, 151, 173};
constexpr std::int32_t kVoiceLevel = 255;
constexpr std::int32_t kNoEffectSlot = -1;
constexpr std::int32_t kFlashRed = 255;
// The flash is lit while this bit of the guard counter is clear.
constexpr std::uint32_t kFlashBit = 2;
constexpr std::int32_t kSpriteSlot = 2;
// The throw count wraps at 2 under the game option, else at 5.
constexpr std::int32_t kShortThrowCycle = 2;
constexpr std::int32_t kLongThrowCycle = 5;

// The release test's site: the section in the upper half, the call site in the lower.
constexpr std::uint64_t kReleaseSite = (std::uint64_t{28} << 32) | 0x801C59D8u;

constexpr StoreTag kMotionStore{1, 0};
constexpr StoreTag kPlaceStore{3, 0};

// A float's bits into rt as lui (and ori): the way a float argument travels in a general register.
Gpr float_bits(RecordedRoutine& r, unsigned rt, float value) {
    return r.li(rt, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

// The ended test of part slot 0 with the sample hooks around it: the object's model is latched
// for the native road before the test, and the model read after it; the result stays in v0.
bool animation_ended(RecordedRoutine& r, const Gpr& object) {
    std::uint8_t* rdram = r.rdram();
    guest_context* ctx = r.ctx();
    r.let(reg::a0, moved(object));
    velm_native_sample_object_model_animation(rdram, ctx, 0);
    const std::uint32_t model = s0::velm_object_record{r.mem(), object.u32()}.part_handle(0);
    r.call(s0::fn::velm_object_part_anim_ended, velm_object_part_anim_ended, CallFlag::dropped,
           [&] { r.let(reg::a1, moved(r.gpr(reg::zero))); });
    NativeHookSite site{ctx};
    const std::uint32_t ended = site.v0;
    site.a0 = model;
    velm_native_sample_model_animation(rdram, ctx);
    site.v0 = ended;
    return ended != 0;
}

// One axis of the square limits: a step that would leave the band is cancelled, one that ends
// exactly on an edge is cut to reach it. `first` is where the axis's words begin; the two stores
// keep their places in the axis, the space before them holds no work.
void clamp_axis(RecordedRoutine& r, std::uint32_t routine, std::uint32_t first, std::int32_t draw,
                std::int32_t velocity, std::int32_t inner_factor) {
    constexpr std::uint32_t kStop = 0x80;  // from the axis's first word
    constexpr std::uint32_t kOuter = 0x90;
    constexpr std::uint32_t kStore = 0xF4;
    constexpr std::uint32_t kNext = 0xF8;
    const Gpr object = r.gpr(reg::a0);
    const Gpr player = r.gpr(reg::a1);
    const Gpr work = r.gpr(reg::a2);
    const auto pad_to = [&](std::uint32_t offset) {
        while (r.address() < routine + first + offset) {
            r.nop();
        }
    };
    // The edge minus |position|, times the player's factor at `factor`: into f0.
    const auto cut = [&](const Single& edge, std::int32_t factor, auto&& last) {
        const Single position = r.lwc1(4, draw, object);
        const Single distance = r.let(6, absolute(position));
        const Gpr offset = r.let(reg::t6, player << 4);  // 16 bytes a player
        const Gpr high = r.lui(reg::t7, mips::high(kSquareFactors));
        const Gpr factors = r.let(reg::t7, high + offset);
        const Single scale = r.lwc1(16, mips::low(kSquareFactors) + factor, factors);
        const Single gap = r.let(18, edge - distance);
        last([&] { r.let(0, gap * scale); });
    };
    block(r, routine, first);
    const Single position = r.lwc1(4, draw, object);
    const Single step = r.lwc1(6, velocity, work);
    const Single sum = r.let(8, position + step);
    const Single reach = r.let(2, absolute(sum));
    const Single inner = float_constant(r, 10, kInnerEdge);
    r.nop();  // c.lt.s f2, f10
    bool stop = r.branch(reach.value() < inner.value(), first + kStop);
    const Single outer = r.single(12);
    if (!stop) {
        float_constant(r, 12, kOuterEdge);
        r.nop();  // c.lt.s f12, f2
        stop = r.branch(outer.value() < reach.value(), first + kStop);
    }
    if (!stop) {
        r.nop();  // c.le.s f2, f10
        if (!r.branch(!(reach.value() <= inner.value()), first + kOuter)) {
            // Exactly on the inner edge.
            cut(inner, inner_factor, [&](auto&& product) { r.jump(first + kStore, product); });
        } else {
            block(r, routine, first + kOuter);
            r.nop();  // c.le.s f12, f2
            if (r.branch(!(outer.value() <= reach.value()), first + kNext)) {
                return;
            }
            // Exactly on the outer edge.
            cut(outer, inner_factor + 4, [](auto&& product) { product(); });
            pad_to(kStore);
        }
        block(r, routine, first + kStore);
        r.swc1(r.single(0), velocity, work, kMotionStore);
        return;
    }
    block(r, routine, first + kStop);
    const Single nothing = r.mtc1(r.gpr(reg::zero), 4);
    r.swc1(nothing, velocity, work, kMotionStore);
    r.jump(first + kNext);
}

// The voice of the character at +0x50 of work block s1, from a jump table of six cases that each
// load the character's sound and go to the play.
void character_voice(RecordedRoutine& r, std::uint32_t routine, std::uint32_t table, std::uint32_t cases,
                     std::uint32_t play, std::uint32_t done, const std::int32_t (&voices)[kCharacterCount]) {
    const Gpr character = r.lw(reg::t1, kCharacter, r.gpr(reg::s1));
    const std::uint32_t c = character.u32();
    if (!jump_table(r, character, kCharacterCount, table, done, reg::t2)) {
        return;
    }
    block(r, routine, cases);
    r.at(cases + 8 * c);
    r.jump(play, [&] { r.li(reg::a0, voices[c]); });
}

}  // namespace section28_actor

void velm_s28_apply_gravity(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_apply_gravity;
    constexpr std::uint32_t kFall = 0x14;
    constexpr std::uint32_t kSpeedStore = 0x28;
    constexpr std::uint32_t kReturn = 0x30;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr work = r.gpr(reg::a0);
    const Single speed = r.lwc1(4, kVelocityY, work);
    const Single gravity = r.lwc1(6, kGravity, work);
    const Single terminal = float_constant(r, 8, kTerminalSpeed);
    r.nop();
    block(r, routine, kFall);
    if (velm_native_in_continuous_slice()) {
        // The slice's share of the tick, published under the speed's own address.
        const float fallen = velm_native_slice_gravity(speed.value(), gravity.value(), kTerminalSpeed,
                                                       work.u32() + static_cast<std::uint32_t>(kVelocityY));
        r.unreported([&] { r.set_fpr_word(0, std::bit_cast<std::uint32_t>(fallen)); });
    } else {
        r.let(0, speed - gravity);
    }
    const Single fallen = r.single(0);
    r.nop();
    r.nop();  // c.lt.s f0, f8
    r.nop();
    const bool within = r.branch(!(fallen.value() < terminal.value()), kReturn,
                                 [&] { r.swc1(fallen, kVelocityY, work, kMotionStore); });
    if (!within) {
        block(r, routine, kSpeedStore + 4);
        r.swc1(terminal, kVelocityY, work);
    }
    block(r, routine, kReturn);
    r.ret();
}

void velm_s28_has_bomb_in_flight(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_has_bomb_in_flight;
    constexpr std::uint32_t kLoop = 0x10;
    constexpr std::uint32_t kNext = 0x3C;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr player = r.gpr(reg::a0);
    constexpr std::uint32_t kRecordSize = s0::objects::kRecordSize;
    Gpr record = address_of(r, reg::v1, s0::objects::record(kFirstFlyingRecord));
    const Gpr end = address_of(r, reg::a1, s0::objects::record(kLastFlyingRecord + 1));
    for (std::uint32_t k = kFirstFlyingRecord; k <= kLastFlyingRecord; ++k) {
        block(r, routine, kLoop);
        const Gpr state = r.lw(reg::t6, kStateOffset, record);
        if (!r.branch(state.u32() == 0, kNext)) {
            const Gpr work = r.lw(reg::t7, kWorkOffset, record);
            const Gpr kind = r.lh(reg::t8, kKind, work);
            const Gpr owner = r.gpr(reg::t9);
            if (!r.branch(kind.u32() != 0, kNext, [&] { r.lb(reg::t9, kOwner, work); })) {
                if (!r.branch(owner.u32() != player.u32(), kNext)) {
                    r.ret([&] { r.li(reg::v0, 1); });
                    return;
                }
            }
        }
        block(r, routine, kNext);
        record = record + static_cast<std::int32_t>(kRecordSize);
        r.branch(record.u32() != end.u32(), kLoop);
    }
    r.ret([&] { r.let(reg::v0, moved(zero)); });
}

// Velocity x and z along the heading at the ground speed; the sine first.
void velm_s28_heading_velocity(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_heading_velocity;
    constexpr std::uint32_t kAlongX = 0x44;
    constexpr std::uint32_t kAlongZ = 0x58;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s0, 24);
    r.sdc1(r.dbl(20), 16, sp);
    const Gpr work = r.lw(reg::s0, kWorkOffset, r.gpr(reg::a0));
    const Single heading = r.lwc1(4, kHeading, work);
    const Double factor = r.ldc1(8, kDegreesToRadians);
    const Double wide = r.let(6, to_double(heading));
    const Double radians = r.let(10, wide * factor);
    const Single angle = r.let(20, to_single(radians));
    r.call(s0::fn::velm_sinf, velm_sinf, CallFlag::dropped, [&] { r.let(12, moved(angle)); });
    const Single speed = r.lwc1(4, kSpeed, work);
    r.nop();
    const Single along_x = r.let(2, speed * r.single(0));
    r.let(12, moved(angle));
    block(r, routine, kAlongX);
    r.swc1(along_x, kVelocityX, work, kPlaceStore);
    r.call(s0::fn::velm_cosf, velm_cosf, CallFlag::dropped);
    r.lwc1(4, kSpeed, work);
    const Single along_z = r.let(2, speed * r.single(0));
    block(r, routine, kAlongZ);
    r.swc1(along_z, kVelocityZ, work, kPlaceStore);
    r.reload(reg::ra, 28);
    r.reload(reg::s0, 24);
    r.ldc1(20, 16, sp);
    r.ret([&] { r.release(kFrame); });
}

// Each player keeps to its own square, 74 <= |x|, |z| <= 301: first x with the drawing x, then z.
void velm_s28_band_clamp(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_band_clamp;
    constexpr std::uint32_t kAxisX = 0x0C;
    constexpr std::uint32_t kAxisZ = 0x104;
    constexpr std::uint32_t kReturn = 0x1FC;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a1) << 16);
    r.let(reg::a1, raised >> 16);
    r.lw(reg::a2, kWorkOffset, r.gpr(reg::a0));
    clamp_axis(r, routine, kAxisX, kDrawX, kVelocityX, 0);
    clamp_axis(r, routine, kAxisZ, kDrawZ, kVelocityZ, 8);
    block(r, routine, kReturn);
    r.ret();
}

// Starts action n with its animation block, and for the actions that have them the throw count,
// the sprite effect and the voice. The current action again restarts nothing.
void velm_s28_mini_801C5720(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_mini_801C5720;
    constexpr std::uint32_t kThrowCase = 0x60;
    constexpr std::uint32_t kCycleKnown = 0xA0;
    constexpr std::uint32_t kThrowSound = 0xAC;
    constexpr std::uint32_t kPlay = 0xB0;
    constexpr std::uint32_t kHitCase = 0xD4;
    constexpr std::uint32_t kHitVoiceCases = 0xF8;
    constexpr std::uint32_t kKnockOutCase = 0x128;
    constexpr std::uint32_t kKnockOutVoiceCases = 0x160;
    constexpr std::uint32_t kPlainCase = 0x190;
    constexpr std::uint32_t kFirstPlaceCase = 0x198;
    constexpr std::uint32_t kLowerPlaceCase = 0x1B4;
    constexpr std::uint32_t kReturn = 0x1C8;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr v0 = r.gpr(reg::v0);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr work = r.lw(reg::s1, kWorkOffset, r.gpr(reg::a0));
    const Gpr current = r.lw(reg::t6, kAction, work);
    const Gpr action = r.gpr(reg::a1);
    // The sprite effect of slot 2 from a script.
    const auto start_sprite = [&](std::uint32_t script) {
        r.let(reg::a0, moved(object));
        address_of(r, reg::a2, script);
        r.call(s0::fn::velm_object_part_start_sprite_anim, velm_object_part_start_sprite_anim, CallFlag::dropped,
               [&] { r.li(reg::a1, kSpriteSlot); });
    };
    if (!r.branch(current.u32() == action.u32(), kReturn)) {
        r.sw(action, kAction, work);
        r.let(reg::a2, moved(action));
        r.let(reg::a0, moved(object));
        r.call(s0::fn::velm_object_part_set_animation, velm_object_part_set_animation, CallFlag::dropped,
               [&] { r.let(reg::a1, moved(zero)); });
        const Gpr started = r.lw(reg::t7, kAction, work);
        const Gpr index = r.let(reg::t8, started - kThrow);
        const std::uint32_t n = started.u32();
        bool voice = false;
        if (jump_table(r, index, kTabledActions, kActionTable, kReturn, reg::t9)) {
            block(r, routine, kThrowCase);
            switch (n) {
                case kThrow: {
                    r.at(kThrowCase);
                    const Gpr thrower = r.lw(reg::t0, kPlayer, work);
                    const Gpr state = player_state_at(r, reg::t5, thrower);
                    Gpr count = r.lw(reg::t6, kThrowCount, state);
                    count = count + 1;
                    r.sw(count, kThrowCount, state);
                    const Gpr option = r.lw(reg::t7, kMinigameOption);
                    const Gpr cycle = r.li(reg::t8, kLongThrowCycle);
                    if (!r.branch(option.u32() == 0, kCycleKnown)) {
                        r.li(reg::t8, kShortThrowCycle);
                    }
                    block(r, routine, kCycleKnown);
                    if (!r.branch(count.u32() != cycle.u32(), kThrowSound)) {
                        r.sw(zero, kThrowCount, state);
                    }
                    block(r, routine, kThrowSound);
                    r.li(reg::a0, kThrowVoice);
                    voice = true;
                    break;
                }
                case kHit:
                    r.at(kHitCase);
                    character_voice(r, routine, kHitVoiceTable, kHitVoiceCases, kPlay, kReturn, kHitVoices);
                    voice = r.address() == routine + kPlay;
                    break;
                case kKnockedOut:
                    r.at(kKnockOutCase);
                    start_sprite(kKnockedOutSprite);
                    character_voice(r, routine, kKnockOutVoiceTable, kKnockOutVoiceCases, kPlay, kReturn,
                                    kKnockOutVoices);
                    voice = r.address() == routine + kPlay;
                    break;
                case kFirstPlacePose:
                    r.at(kFirstPlaceCase);
                    start_sprite(kFirstPlaceSprite);
                    block(r, routine, kLowerPlaceCase - 8);
                    r.jump(kReturn);
                    break;
                case kLowerPlacePose:
                    r.at(kLowerPlaceCase);
                    start_sprite(kLowerPlaceSprite);
                    break;
                default:  // 5: the animation alone
                    r.at(kPlainCase);
                    block(r, routine, kFirstPlaceCase - 8);
                    r.jump(kReturn);
                    break;
            }
        }
        if (voice) {
            block(r, routine, kPlay);
            play_effect(r);
            const Gpr none = r.li(reg::at, kNoEffectSlot);
            if (!r.branch(v0.u32() == none.u32(), kReturn, [&] { r.let(reg::a0, moved(v0)); })) {
                r.call(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, CallFlag::dropped,
                       [&] { r.li(reg::a1, kVoiceLevel); });
                block(r, routine, kHitCase - 8);
                r.jump(kReturn);
            }
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

// The throw's end and its release, and the end of a hit: read before this tick's advance.
void velm_s28_actor_anim_events(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_actor_anim_events;
    constexpr std::uint32_t kEvents = 0x50;
    constexpr std::uint32_t kIdleAgain = 0x88;
    constexpr std::uint32_t kRunning = 0x98;
    constexpr std::uint32_t kReturn = 0xD0;
    constexpr std::int32_t kFrame = 40;
    constexpr std::int32_t kTimeSlot = 16;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s2, 32);
    r.save(reg::s1, 28);
    r.save(reg::s0, 24);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s1, raised >> 16);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr state = r.let(reg::s2, moved(r.gpr(reg::a2)));
    r.let(reg::a0, moved(object));
    r.call(s0::fn::velm_object_part_get_anim_time, velm_object_part_get_anim_time, CallFlag::dropped,
           [&] { r.let(reg::a1, moved(zero)); });
    r.swc1(r.single(0), kTimeSlot, sp);
    const Gpr work = r.lw(reg::t7, kWorkOffset, object);
    const Gpr action = r.lw(reg::t8, kAction, work);
    const Gpr other = r.gpr(reg::at);
    r.li(reg::at, kThrow);
    bool watched = r.branch(action.u32() == other.u32(), kEvents, [&] { r.li(reg::at, kHit); });
    if (!watched) {
        watched = !r.branch(action.u32() != other.u32(), kReturn);
    }
    if (watched) {
        block(r, routine, kEvents);
        const bool ended_now = animation_ended(r, object);
        if (!r.branch(!ended_now, kRunning)) {
            const Gpr ended = r.lw(reg::t9, kWorkOffset, object);
            const Gpr hit_points = r.lh(reg::t0, kHitPoints, ended);
            if (!r.branch(hit_points.u32() != 0, kIdleAgain, [&] { r.let(reg::a0, moved(object)); })) {
                r.sh(zero, kGuard, ended);
                r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                       [&] { r.li(reg::a1, kKnockedOut); });
                block(r, routine, kIdleAgain - 8);
                r.jump(kReturn);
            } else {
                block(r, routine, kIdleAgain);
                r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                       [&] { r.let(reg::a1, moved(zero)); });
                block(r, routine, kRunning - 8);
                r.jump(kReturn);
            }
        } else {
            block(r, routine, kRunning);
            const Gpr running = r.lw(reg::t1, kWorkOffset, object);
            const Gpr now = r.lw(reg::t2, kAction, running);
            const Gpr throwing = r.li(reg::at, kThrow);
            if (!r.branch(now.u32() != throwing.u32(), kReturn)) {
                const Single time = r.lwc1(4, kTimeSlot, sp);
                const Single release = float_constant(r, 6, kReleaseFrame);
                r.nop();  // c.eq.s f4, f6
                const std::uint32_t model = s0::velm_object_record{r.mem(), object.u32()}.part_handle(0);
                bool reached = time.value() == release.value();
                if (velm_native_in_continuous_slice() || velm_native_model_has_native_frame(rdram, model)) {
                    reached =
                        velm_native_animation_frame_reached(rdram, model, time.value(), kReleaseFrame, kReleaseSite);
                }
                if (!r.branch(!reached, kReturn)) {
                    r.let(reg::a0, moved(player));
                    r.jal(fn::velm_s28_spawn_thrown_object, velm_s28_spawn_thrown_object,
                          [&] { r.let(reg::a1, moved(state)); });
                }
            }
        }
    }
    block(r, routine, kReturn);
    r.call_hook(fn::velm_s28_spawn_thrown_object, CallFlag::kept);
    r.reload(reg::ra, 36);
    r.reload(reg::s2, 32);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 24);
    r.ret([&] { r.release(kFrame); });
}

// The throw button: A throws weak, B strong, A wins when both are down; a computer player's
// request becomes the button of its throw strength. A player throws while none of its bombs flies.
void velm_s28_throw_input(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_throw_input;
    constexpr std::uint32_t kWeak = 0x94;
    constexpr std::uint32_t kWrite = 0x98;
    constexpr std::uint32_t kRead = 0xA8;
    constexpr std::uint32_t kStart = 0x114;
    constexpr std::uint32_t kReturn = 0x13C;
    constexpr std::int32_t kFrame = 40;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr v0 = r.gpr(reg::v0);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s3, 32);
    r.save(reg::s2, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr state = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr player = r.let(reg::s2, moved(r.gpr(reg::a2)));
    const Gpr work = r.lw(reg::s3, kWorkOffset, object);
    // The button halfword of the player's controller: rt := its high half plus 2 p.
    const auto buttons_of = [&](unsigned rt) {
        const Gpr offset = r.let(reg::t3, player << 1);
        const Gpr high = r.lui(rt, mips::high(s0::kPadNewlyPressed));
        return r.let(rt, high + offset);
    };
    bool go = false;
    {
        const Gpr action = r.lw(reg::t6, kAction, work);
        const Gpr other = r.gpr(reg::at);
        r.li(reg::at, kHit);
        if (!r.branch(action.u32() == other.u32(), kReturn, [&] { r.li(reg::at, kKnockedOut); }) &&
            !r.branch(action.u32() == other.u32(), kReturn)) {
            const Gpr phase = r.lw(reg::t7, kPhase);
            const Gpr play = r.li(reg::at, kPhasePlay);
            go = !r.branch(phase.u32() != play.u32(), kReturn);
        }
    }
    if (go) {
        const Gpr computer = r.lh(reg::t8, kComputer, state);
        // No button unless the computer asks for a throw outside one.
        const Gpr button = r.gpr(reg::t9);
        if (!r.branch(computer.u32() == 0, kRead, [&] { r.let(reg::t9, moved(zero)); })) {
            const Gpr request = r.lw(reg::t0, kThrowRequest, state);
            const Gpr action = r.gpr(reg::t1);
            if (!r.branch(request.s32() <= 0, kWrite, [&] { r.lw(reg::t1, kAction, work); })) {
                r.sw(zero, kThrowRequest, state);
                const Gpr throwing = r.li(reg::at, kThrow);
                if (!r.branch(action.u32() == throwing.u32(), kWrite)) {
                    const Gpr strong = r.lw(reg::t2, kStrongThrow, state);
                    if (!r.branch(strong.u32() == 0, kWeak)) {
                        r.unreported_result(reg::t9, osemu::kContButtonB);  // ori
                        block(r, routine, kWeak - 8);
                        r.jump(kWrite);
                    } else {
                        block(r, routine, kWeak);
                        r.unreported_result(reg::t9, osemu::kContButtonA);  // ori
                    }
                }
            }
            block(r, routine, kWrite);
            const Gpr slot = buttons_of(reg::at);
            r.sh(button, mips::low(s0::kPadNewlyPressed), slot);
        }
        block(r, routine, kRead);
        const Gpr slot = buttons_of(reg::t5);
        const Gpr pressed = r.lhu(reg::t5, mips::low(s0::kPadNewlyPressed), slot);
        const Gpr throw_buttons =
            r.unreported_result(reg::t6, pressed.u32() & (osemu::kContButtonA | osemu::kContButtonB));  // andi
        if (!r.branch(throw_buttons.u32() == 0, kReturn)) {
            r.let(reg::a0, moved(player));
            r.call(fn::velm_s28_has_bomb_in_flight, velm_s28_has_bomb_in_flight, CallFlag::dropped);
            if (!r.branch(v0.u32() != 0, kReturn)) {
                const Gpr action = r.lw(reg::t7, kAction, work);
                const Gpr throwing = r.li(reg::at, kThrow);
                if (!r.branch(action.u32() != throwing.u32(), kStart)) {
                    // A throw far enough on starts again.
                    r.let(reg::a0, moved(object));
                    r.call(s0::fn::velm_object_part_get_anim_time, velm_object_part_get_anim_time, CallFlag::dropped,
                           [&] { r.let(reg::a1, moved(zero)); });
                    const Single restart = float_constant(r, 4, kThrowRestartFrame);
                    r.nop();  // c.lt.s f4, f0
                    if (!r.branch(!(restart.value() < r.single(0).value()), kStart)) {
                        r.let(reg::a0, moved(object));
                        r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                               [&] { r.let(reg::a1, moved(zero)); });
                    }
                }
                block(r, routine, kStart);
                r.let(reg::a0, moved(object));
                r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                       [&] { r.li(reg::a1, kThrow); });
                const Gpr again = buttons_of(reg::t8);
                const Gpr held = r.lhu(reg::t8, mips::low(s0::kPadNewlyPressed), again);
                const Gpr weak = r.unreported_result(reg::t9, held.u32() & osemu::kContButtonA);  // andi
                const Gpr strong = r.unreported_result(reg::t9, weak.u32() == 0 ? 1u : 0u);       // sltiu
                r.sw(strong, kStrongThrow, state);
            }
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 36);
    r.reload(reg::s3, 32);
    r.reload(reg::s2, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

// One tick of an actor's life, from the flash after a hit to the animation's advance.
void velm_s28_mini_801C6CEC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_actor;
    constexpr std::uint32_t routine = fn::velm_s28_mini_801C6CEC;
    constexpr std::uint32_t kSteer = 0xA0;
    constexpr std::uint32_t kStand = 0xDC;
    constexpr std::uint32_t kVelocity = 0xE0;
    constexpr std::uint32_t kMoveX = 0x114;
    constexpr std::uint32_t kMoveZ = 0x14C;
    constexpr std::uint32_t kPlace = 0x180;
    constexpr std::uint32_t kLowerPlace = 0x1BC;
    constexpr std::uint32_t kPoseHold = 0x1D0;
    constexpr std::uint32_t kHoldLast = 0x228;
    constexpr std::uint32_t kLoopFrom0 = 0x258;
    constexpr std::uint32_t kLoopFrom2 = 0x260;
    constexpr std::uint32_t kLoopFrom5 = 0x268;
    constexpr std::uint32_t kSetTime = 0x26C;
    constexpr std::uint32_t kKnockedOutHold = 0x278;
    constexpr std::uint32_t kEvents = 0x2B8;
    constexpr std::uint32_t kReturn = 0x2D8;
    constexpr std::int32_t kFrame = 48;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr other = r.gpr(reg::at);
    const auto pad_to = [&](std::uint32_t offset) {
        while (r.address() < routine + offset) {
            r.nop();
        }
    };
    r.frame(kFrame);
    r.save(reg::ra, 44);
    r.save(reg::s3, 40);
    r.save(reg::s2, 36);
    r.save(reg::s1, 32);
    r.save(reg::s0, 28);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s3, raised >> 16);
    const Gpr object = object_record_at(r, reg::s0, player);
    const Gpr active = r.lw(reg::t8, kStateOffset, object);
    if (!r.branch(active.u32() == 0, kReturn)) {
        const Gpr work = r.lw(reg::s1, kWorkOffset, object);
        const Gpr state = player_state_at(r, reg::s2, player);
        const auto with_actor = [&] {
            r.let(reg::a0, moved(object));
            r.let(reg::a1, moved(state));
        };
        const auto with_player = [&] { r.let(reg::a2, moved(player)); };
        // The flash after a hit: red every other two ticks while the guard counts down to 1.
        const Gpr guard = r.lh(reg::t9, kGuard, work);
        const Gpr steady = r.unreported_result(reg::at, guard.s32() < 2 ? 1 : 0);  // slti
        if (!r.branch(steady.u32() != 0, kSteer)) {
            const Gpr phase_bit = r.unreported_result(reg::t0, guard.u32() & 2);         // andi
            const Gpr lit = r.unreported_result(reg::t1, phase_bit.u32() == 0 ? 1 : 0);  // sltiu
            r.let(reg::a2, lit << 1);
            r.let(reg::a0, moved(object));
            r.let(reg::a1, moved(zero));
            r.li(reg::a3, kFlashRed);
            r.sw(zero, 16, sp);
            r.call(s0::fn::velm_object_part_set_colour, velm_object_part_set_colour, CallFlag::dropped,
                   [&] { r.sw(zero, 20, sp); });
            Gpr counter = r.lh(reg::t2, kGuard, work);
            counter = counter + -1;
            r.sh(counter, kGuard, work);
        }
        block(r, routine, kSteer);
        with_actor();
        r.call(fn::velm_s28_player_steer, velm_s28_player_steer, CallFlag::kept, with_player);
        with_actor();
        r.call(fn::velm_s28_throw_input, velm_s28_throw_input, CallFlag::kept, with_player);
        // Idle, throwing and knocked out stand still.
        const Gpr action = r.lw(reg::t3, kAction, work);
        bool stand = r.branch(action.u32() == 0, kStand, [&] { r.li(reg::at, kThrow); });
        if (!stand) {
            stand = r.branch(action.u32() == other.u32(), kStand, [&] { r.li(reg::at, kKnockedOut); });
        }
        if (!stand) {
            stand = !r.branch(action.u32() != other.u32(), kVelocity);
        }
        if (stand) {
            block(r, routine, kStand);
            r.sw(zero, kSpeed, work);
        }
        block(r, routine, kVelocity);
        r.sw(zero, kVelocityX, work);
        r.sw(zero, kVelocityZ, work);
        r.call(fn::velm_s28_heading_velocity, velm_s28_heading_velocity, CallFlag::kept,
               [&] { r.let(reg::a0, moved(object)); });
        r.call(fn::velm_s28_apply_gravity, velm_s28_apply_gravity, CallFlag::kept,
               [&] { r.let(reg::a0, moved(work)); });
        r.let(reg::a0, moved(object));
        r.call(fn::velm_s28_band_clamp, velm_s28_band_clamp, CallFlag::kept, [&] { r.let(reg::a1, moved(player)); });
        // The move, and the landing of a height at or below the ground.
        pad_to(kMoveX);
        const Single x = r.lwc1(4, kPositionX, object);
        const Single vx = r.lwc1(6, kVelocityX, work);
        r.swc1(r.let(0, x + vx), kPositionX, object, kMotionStore);
        const Single y = r.lwc1(8, kPositionY, object);
        const Single vy = r.lwc1(10, kVelocityY, work);
        const Single risen = r.let(0, y + vy);
        r.swc1(risen, kPositionY, object, kMotionStore);
        const Single ground = r.mtc1(zero, 16);
        r.nop();  // c.le.s f0, f16
        if (!r.branch(!(risen.value() <= ground.value()), kMoveZ)) {
            r.swc1(ground, kVelocityY, work);
            r.swc1(ground, kPositionY, object);
        }
        block(r, routine, kMoveZ);
        const Single z = r.lwc1(18, kPositionZ, object);
        const Single vz = r.lwc1(4, kVelocityZ, work);
        r.nop();
        r.let(0, z + vz);
        r.swc1(r.single(0), kPositionZ, object, kMotionStore);
        // The model is drawn where the actor now is.
        const Single draw_x = r.lwc1(0, kPositionX, object);
        const Single draw_y = r.lwc1(2, kPositionY, object);
        const Single draw_z = r.lwc1(4, kPositionZ, object);
        pad_to(kPlace);
        r.swc1(draw_x, kDrawX, object, kPlaceStore);
        r.swc1(draw_y, kDrawY, object, kPlaceStore);
        const Gpr phase_high = r.lui(reg::t4, mips::high(kPhase));
        r.swc1(draw_z, kDrawZ, object, kPlaceStore);
        const Gpr phase = r.lw(reg::t4, mips::low(kPhase), phase_high);
        // The results poses, started once.
        const Gpr results = r.li(reg::at, kPhaseResults);
        if (!r.branch(phase.u32() != results.u32(), kPoseHold)) {
            const Gpr rank = r.lh(reg::t5, kRank, state);
            if (!r.branch(rank.u32() != 0, kLowerPlace, [&] { r.let(reg::a0, moved(object)); })) {
                r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                       [&] { r.li(reg::a1, kFirstPlacePose); });
                block(r, routine, kLowerPlace - 8);
                r.jump(kPoseHold);
            } else {
                block(r, routine, kLowerPlace);
                const Gpr left = r.lh(reg::t6, kHitPoints, work);
                if (!r.branch(left.s32() <= 0, kPoseHold)) {
                    r.call(fn::velm_s28_mini_801C5720, velm_s28_mini_801C5720, CallFlag::kept,
                           [&] { r.li(reg::a1, kLowerPlacePose); });
                }
            }
        }
        // The end of a lower-placed pose: some characters go on from a frame, the others hold
        // their last whole frame.
        block(r, routine, kPoseHold);
        const Gpr posed = r.lw(reg::t7, kAction, work);
        const Gpr lower = r.li(reg::at, kLowerPlacePose);
        if (!r.branch(posed.u32() != lower.u32(), kKnockedOutHold)) {
            const bool ended = animation_ended(r, object);
            if (!r.branch(!ended, kKnockedOutHold)) {
                const Gpr character = r.lh(reg::t8, kStateCharacter, state);
                const std::int32_t c = character.s32();
                bool chosen = r.branch(c == 0, kLoopFrom0, [&] { r.li(reg::at, 2); });
                if (!chosen) {
                    chosen = r.branch(c == other.s32(), kLoopFrom2, [&] { r.li(reg::at, 5); });
                }
                if (!chosen) {
                    chosen = r.branch(c == other.s32(), kLoopFrom5, [&] { r.li(reg::at, 1); });
                }
                bool hold = false;
                if (!chosen) {
                    hold = r.branch(c == other.s32(), kHoldLast, [&] { r.li(reg::at, 3); });
                }
                if (!chosen && !hold) {
                    hold = r.branch(c == other.s32(), kHoldLast, [&] { r.li(reg::at, 4); });
                }
                if (!chosen && !hold) {
                    hold = !r.branch(c != other.s32(), kKnockedOutHold);
                }
                if (hold) {
                    block(r, routine, kHoldLast);
                    r.let(reg::a0, moved(object));
                    r.let(reg::a1, moved(zero));
                    r.call(s0::fn::velm_object_part_set_anim_paused, velm_object_part_set_anim_paused,
                           CallFlag::dropped, [&] { r.li(reg::a2, 1); });
                    r.let(reg::a0, moved(object));
                    r.call(s0::fn::velm_object_part_get_anim_length, velm_object_part_get_anim_length,
                           CallFlag::dropped, [&] { r.let(reg::a1, moved(zero)); });
                    const FloatWord whole = r.let(6, truncated(r.single(0)));
                    const Single last = r.let(8, to_single(whole));
                    r.mfc1(reg::a2, last);
                    block(r, routine, kLoopFrom0 - 8);
                    r.jump(kSetTime);
                } else if (chosen) {
                    if (c == 0) {
                        block(r, routine, kLoopFrom0);
                        r.jump(kSetTime, [&] { float_bits(r, reg::a2, kPoseLoopFrame0); });
                    } else if (c == 2) {
                        block(r, routine, kLoopFrom2);
                        r.jump(kSetTime, [&] { float_bits(r, reg::a2, kPoseLoopFrame2); });
                    } else {
                        block(r, routine, kLoopFrom5);
                        float_bits(r, reg::a2, kPoseLoopFrame5);
                    }
                }
                if (chosen || hold) {
                    block(r, routine, kSetTime);
                    r.let(reg::a0, moved(object));
                    r.call(s0::fn::velm_object_part_set_anim_time, velm_object_part_set_anim_time, CallFlag::dropped,
                           [&] { r.let(reg::a1, moved(zero)); });
                }
            }
        }
        // A knocked-out actor holds its pose once the animation is far enough on.
        block(r, routine, kKnockedOutHold);
        const Gpr now = r.lw(reg::t9, kAction, work);
        const Gpr out = r.li(reg::at, kKnockedOut);
        if (!r.branch(now.u32() != out.u32(), kEvents)) {
            r.let(reg::a0, moved(object));
            r.call(s0::fn::velm_object_part_get_anim_time, velm_object_part_get_anim_time, CallFlag::dropped,
                   [&] { r.let(reg::a1, moved(zero)); });
            const Single hold = float_constant(r, 10, kKnockedOutHoldFrame);
            r.nop();  // c.lt.s f10, f0
            if (!r.branch(!(hold.value() < r.single(0).value()), kEvents)) {
                r.let(reg::a0, moved(object));
                r.let(reg::a1, moved(zero));
                r.call(s0::fn::velm_object_part_set_anim_paused, velm_object_part_set_anim_paused, CallFlag::dropped,
                       [&] { r.li(reg::a2, 1); });
            }
        }
        block(r, routine, kEvents);
        r.let(reg::a0, moved(player));
        r.let(reg::a1, moved(object));
        r.call(fn::velm_s28_actor_anim_events, velm_s28_actor_anim_events, CallFlag::kept,
               [&] { r.let(reg::a2, moved(state)); });
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(zero));
        r.call(s0::fn::velm_object_part_advance_anim, velm_object_part_advance_anim, CallFlag::dropped,
               [&] { float_bits(r, reg::a2, kAnimationStep); });
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 44);
    r.reload(reg::s3, 40);
    r.reload(reg::s2, 36);
    r.reload(reg::s1, 32);
    r.reload(reg::s0, 28);
    r.ret([&] { r.release(kFrame); });
}
