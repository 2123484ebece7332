// The player character. Only controller 0 steers it: the stick moves it along its lane, a command
// starts a throw, and while the throw's animation runs it neither moves nor takes a command.
#include "game/section23/player.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/draw_state.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section00/voice_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/addresses.h"
#include "game/section23/hook_sites.h"
#include "game/section23/model_draw.h"
#include "game/section23/pending.h"
#include "game/section23/result_animation.h"
#include "osemu/os_records.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
namespace s3 = game::section03;
namespace s20 = game::section20;
using namespace game::section23;
using s0::objects::velm_object_record;

namespace player {

constexpr std::uint32_t kMarkSlot = 2;
constexpr std::uint32_t kMarkItem = 775;
constexpr float kMarkLift = 5.0f;
constexpr float kMarkScale = 2.0f;
constexpr float kMarkModelScale = 0.9f;

// The character tables of the section's data: per character its base item and the first of its
// seven reaction images; shared by all, the offsets of its five images and ten animations.
constexpr std::uint32_t kBaseItems = 0x801C8D5C;
constexpr std::uint32_t kImageOffsets = 0x801C8D74;
constexpr std::uint32_t kAnimationOffsets = 0x801C8D80;
constexpr std::uint32_t kReactionItems = 0x801C8D44;
constexpr std::uint32_t kStartPosition = 0x801C82F0;  // x, y, z
constexpr std::uint32_t kSpriteScript = 0x801C8DB4;
constexpr std::uint32_t kImageCount = 5;
constexpr std::uint32_t kAnimationCount = 10;

// Resource lists and part slots.
constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kImageList = 3;
constexpr std::uint32_t kModelPart = 0;
constexpr std::uint32_t kSpritePart = 2;
constexpr std::uint32_t kItemTable = 0;

constexpr float kFacingTargets = 90.0f;
constexpr float kFacingLeft = 180.0f;
constexpr float kFacingRight = 0.0f;
constexpr float kWalkSpeed = 10.0f;
constexpr float kLaneEnd = 250.0f;
// A stick byte past this moves the character; at it, it stands.
constexpr std::int32_t kStickDeadZone = 20;
constexpr float kAnimationStep = 3.0f;

constexpr std::int32_t kPanelLitTicks = 30;
constexpr std::int32_t kNoCommand = -1;

// The stores of the lane position and the yaw that the recorder follows between ticks.
constexpr StoreTag kYawStore{3, 0};

std::uint32_t object_of(std::uint32_t slot) { return s0::objects::record(slot); }

// Resource list k of the object with n entries, then entry e of it loaded from item `item`.
void make_list(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t k, std::uint32_t n) {
    GuestCall{rdram, ctx}.arg(object).arg(k).arg(n).call(velm_s0_8002E5D0);
}
void load_entry(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t k, std::uint32_t e,
                std::uint32_t item) {
    GuestCall{rdram, ctx}.arg(object).arg(k).arg(e).arg(kItemTable).arg(item).call(velm_s0_8002E214);
}

}  // namespace player

void velm_s23_reset_player_record(std::uint8_t* rdram, guest_context*) {
    const velm_s23_player_record record{GuestMemory{rdram}};
    record.facing = player::kFacingTargets;
    record.character = 0;
    record.reaction_timer = 0;
    record.lane_speed = 0.0f;
    record.requested_animation = 0;
    record.busy = 0;
}

// The character's index comes from the game state, which a save can hold any value in: one
// outside the section's tables plays the first character.
void velm_s23_create_player(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t slot = args.u32(0);
    const std::int32_t asked = args.s32(1);
    const std::int32_t c = asked >= 0 && asked < kCharacterCount ? asked : 0;
    const std::uint32_t object = object_of(slot);
    const velm_object_record record{mem, object};
    record.state = velm_object_record::kActive;
    make_list(rdram, ctx, object, kModelList, 1);
    make_list(rdram, ctx, object, kImageList, kImageCount);
    make_list(rdram, ctx, object, kAnimationList, kAnimationCount);
    const std::uint32_t base = mem.u32(kBaseItems + 4 * static_cast<std::uint32_t>(c));
    load_entry(rdram, ctx, object, kModelList, 0, base);
    for (std::uint32_t i = 0; i < kImageCount; ++i) {
        load_entry(rdram, ctx, object, kImageList, i, base + mem.u16(kImageOffsets + 2 * i));
    }
    for (std::uint32_t i = 0; i < kAnimationCount; ++i) {
        load_entry(rdram, ctx, object, kAnimationList, i, base + mem.u16(kAnimationOffsets + 2 * i));
    }
    const std::uint32_t first_reaction = mem.u32(kReactionItems + 4 * static_cast<std::uint32_t>(c));
    for (std::uint32_t i = 0; i < kReactionCount; ++i) {
        mem.set_u32(kReactionImages + 4 * i,
                    GuestCall{rdram, ctx}.arg(kItemTable).arg(first_reaction + i).call(velm_load_rom_item).v0());
    }
    GuestCall{rdram, ctx}.arg(object).arg(kModelPart).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(object).arg(kSpritePart).arg(kSpriteScript).call(velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}.arg(object).arg(kModelPart).arg(0u).call(velm_object_part_set_animation);
    GuestCall{rdram, ctx}.call(velm_s23_reset_player_record);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        record.world_position(axis) = mem.f32(kStartPosition + 4 * axis);
    }
    record.rotation_y = kFacingTargets;
    velm_s23_player_record{mem}.character = c;
    const std::uint32_t pad = slot - 1;
    mem.set_u16(s0::kPadHeld + 2 * pad, 0);
    mem.set_u16(s0::kPadNewlyPressed + 2 * pad, 0);
    mem.set_u8(s0::kPadStickX + pad, 0);
    mem.set_u8(s0::kPadStickY + pad, 0);
}

void velm_s23_create_player_mark(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    const std::uint32_t mark = object_of(kMarkSlot);
    velm_object_record{GuestMemory{rdram}, mark}.state = velm_object_record::kActive;
    make_list(rdram, ctx, mark, kModelList, 1);
    load_entry(rdram, ctx, mark, kModelList, 0, kMarkItem);
    GuestCall{rdram, ctx}.arg(mark).arg(kModelPart).arg(0u).call(velm_object_part_create_model);
}

// The mark lies just above the ground under its owner, drawn at any distance.
void velm_s23_draw_player_mark(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    const GuestMemory mem{rdram};
    const velm_object_record owner{mem, object_of(GuestArgs{rdram, ctx}.u32(0))};
    const velm_object_record mark{mem, object_of(kMarkSlot)};
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    if (mark.state == 0 || owner.state == 0) {
        return;
    }
    mark.view_x = owner.x - mem.f32(s3::kViewPointX);
    mark.view_y = owner.y - mem.f32(s3::kViewPointY) + kMarkLift;
    mark.view_z = owner.z - mem.f32(s3::kViewPointZ);
    mark.scale_x = kMarkScale;
    mark.scale_y = kMarkScale;
    mark.scale_z = kMarkScale;
    const std::uint32_t object = mark.address();
    GuestCall{rdram, ctx}.arg(object).arg(kModelPart).arg_float_bits(kMarkModelScale).call(velm_object_part_set_scale);
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    draw_model_part(rdram, ctx, object, true);
}

// The step by phase, then on every tick the model's and the sprite's animation.
void velm_s23_mini_801C7200(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_mini_801C7200);
    constexpr std::uint32_t kPlayCase = 0x40;
    constexpr std::uint32_t kStandCase = 0x5C;
    constexpr std::uint32_t kResultCase = 0x6C;
    constexpr std::uint32_t kLeaveCase = 0x7C;
    constexpr std::uint32_t kAnimate = 0x8C;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr slot = r.gpr(reg::a0);
    r.frame(32);
    r.save(reg::ra, 28);
    r.save(reg::s0, 24);
    // The object record: 204 x slot (3 x 64 + 3 x 4) onto the table's base.
    Gpr three = r.let(reg::t6, slot << 1);
    three = three + slot;
    const Gpr high = r.let(reg::t7, three << 6);
    three = three << 2;
    three = high + three;
    Gpr base = r.lui(reg::t8, mips::high(s0::objects::kArray));
    base = base + mips::low(s0::objects::kArray);
    const Gpr object = r.let(reg::s0, three + base);
    const Gpr phase = r.lw(reg::t9, kPhase);
    const bool has_case = static_cast<std::uint32_t>(phase.s32()) < static_cast<std::uint32_t>(kPhaseCases);
    r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, phase, 6
    if (!r.branch(!has_case, kAnimate)) {
        switch (phase.s32()) {
            case kPhasePlay: {
                r.at(kPlayCase);
                r.let(reg::a0, moved(zero));
                r.let(reg::a1, moved(object));
                const Gpr record = r.lui(reg::a2, mips::high(kPlayerRecord));
                r.jal(fn::velm_s23_player_play_step, velm_s23_player_play_step,
                      [&] { r.let(reg::a2, record + mips::low(kPlayerRecord)); });
                r.call_hook(fn::velm_s23_player_play_step, CallFlag::kept);
                r.jump(kAnimate);
                break;
            }
            case kPhaseGlide:
                r.at(kStandCase);
                r.call(fn::velm_s23_player_stand, velm_s23_player_stand, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(object)); });
                r.jump(kAnimate);
                break;
            case kPhaseResult:
                r.at(kResultCase);
                r.jal_at(fn::velm_s23_mini_801C69CC, [&] { r.let(reg::a0, moved(object)); });
                r.call_hook(fn::velm_s23_mini_801C69CC, CallFlag::kept);
                r.jump(kAnimate);
                break;
            case kPhaseLeave:
                r.at(kLeaveCase);
                r.let(reg::a0, moved(object));
                r.let(reg::a1, moved(zero));
                r.call(s0::fn::velm_object_part_set_anim_paused, velm_object_part_set_anim_paused, CallFlag::dropped,
                       [&] { r.li(reg::a2, 1); });
                break;
            default:
                r.at(kAnimate);
                break;
        }
    }
    r.at(kAnimate);
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(zero));
    r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep));
    r.call(s0::fn::velm_object_part_advance_anim, velm_object_part_advance_anim, CallFlag::dropped);
    r.let(reg::a0, moved(object));
    r.call(s0::fn::velm_object_part_sprite_anim_step, velm_object_part_sprite_anim_step, CallFlag::dropped,
           [&] { r.li(reg::a1, static_cast<std::int32_t>(kSpritePart)); });
    r.reload(reg::ra, 28);
    r.reload(reg::s0, 24);
    r.ret([&] { r.release(32); });
}

// One play tick: commands, the throw, the movement along the lane, and the end of play once every
// target was hit. Commands come from the buttons in button mode, and also while no voice
// recognition runs: the section never runs its voice step, so in voice mode it would take no
// command at all.
void velm_s23_player_play_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_player_play_step);
    constexpr std::uint32_t kButtons = 0x38;
    constexpr std::uint32_t kThrow = 0x48;
    constexpr std::uint32_t kBelowEnd = 0x9C;
    constexpr std::uint32_t kWon = 0xB4;
    constexpr std::uint32_t kClear = 0xD4;
    constexpr std::uint32_t kClearCall = 0xF4;
    constexpr std::uint32_t kReturn = 0xFC;
    constexpr std::int32_t kZ = 0xA4;
    constexpr std::int32_t kYaw = 0x10;
    static_assert(fn::velm_s23_player_play_step + 0x7C == site::kLaneStore);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(32);
    r.save(reg::ra, 28);
    r.save(reg::s0, 24);
    r.save(reg::s1, 20);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr record = r.let(reg::s1, moved(r.gpr(reg::a2)));
    const auto takes_buttons = [&](unsigned mode_reg, unsigned voice_reg, std::uint32_t buttons,
                                   std::uint32_t without) {
        const Gpr mode = r.lw(mode_reg, kInputMode);
        if (r.branch(mode.u32() != 0, buttons)) {
            return true;
        }
        const Gpr voice = r.lw(voice_reg, kVoiceInput);
        return !r.branch(voice.u32() != 0, without);
    };
    if (takes_buttons(reg::t6, reg::t7, kButtons, kThrow)) {
        r.at(kButtons);
        r.let(reg::a0, moved(zero));
        r.let(reg::a1, moved(object));
        r.call(fn::velm_s23_command_buttons, velm_s23_command_buttons, CallFlag::kept,
               [&] { r.let(reg::a2, moved(record)); });
    }
    r.at(kThrow);
    r.li(reg::a0, static_cast<std::int32_t>(kPlayerSlot));
    r.let(reg::a1, moved(object));
    r.call(fn::velm_s23_player_throw_start, velm_s23_player_throw_start, CallFlag::kept,
           [&] { r.let(reg::a2, moved(record)); });
    r.let(reg::a0, moved(zero));
    r.let(reg::a1, moved(object));
    r.call(fn::velm_s23_player_move, velm_s23_player_move, CallFlag::kept, [&] { r.let(reg::a2, moved(record)); });

    const Single z = r.lwc1(4, kZ, object);
    const Single speed = r.lwc1(6, velm_s23_player_record::kLaneSpeed, record);
    const Single moved_z = r.let(8, z + speed);
    const Single facing = r.lwc1(10, velm_s23_player_record::kFacing, record);
    const Gpr end_bits = r.lui(reg::at, std::bit_cast<std::uint32_t>(kLaneEnd));
    r.swc1(moved_z, kZ, object, kMovedStore);
    r.swc1(facing, kYaw, object, kYawStore);
    const Single end = r.mtc1(end_bits, 16);
    r.unreported([] {});  // c.lt.s end, z
    if (!r.branch(!(end.value() < moved_z.value()), kBelowEnd)) {
        r.jump(kWon, [&] { r.swc1(end, kZ, object); });
    } else {
        const Single start = r.mtc1(r.lui(reg::at, std::bit_cast<std::uint32_t>(-kLaneEnd)), 18);
        r.unreported([] {});  // c.lt.s z, start
        if (!r.branch(!(moved_z.value() < start.value()), kWon)) {
            r.swc1(start, kZ, object);
        }
    }
    r.at(kWon);
    const Gpr hits = r.lw(reg::t8, velm_s23_player_record::kHits, record);
    const Gpr targets = r.lw(reg::t9, kTargetCount);
    const bool short_of = hits.s32() < targets.s32();
    r.unreported_result(reg::at, short_of ? 1 : 0);  // slt at, hits, targets
    if (!r.branch(short_of, kClear)) {
        r.sw(zero, kPhaseTimer);
    }
    r.at(kClear);
    if (takes_buttons(reg::t0, reg::t1, kClearCall, kReturn)) {
        r.at(kClearCall);
        r.call(fn::velm_s23_command_clear, velm_s23_command_clear, CallFlag::kept);
    }
    r.at(kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s0, 24);
    r.reload(reg::s1, 20);
    r.ret([&] { r.release(32); });
}

// The first new press of A, C-down or B, in that order, while the character is free.
void velm_s23_command_buttons(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_command_buttons);
    constexpr std::uint32_t kCDown = 0x28;
    constexpr std::uint32_t kB = 0x3C;
    constexpr std::uint32_t kSet = 0x4C;
    constexpr std::uint32_t kReturn = 0x68;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr busy = r.lw(reg::t6, velm_s23_player_record::kBusy, r.gpr(reg::a2));
    if (!r.branch(busy.u32() != 0, kReturn)) {
        const Gpr pressed = r.lhu(reg::t7, s0::kPadNewlyPressed);
        const Gpr command = r.gpr(reg::t0);
        bool found = true;
        if (!r.branch((r.unreported_result(reg::t8, pressed.u32() & osemu::kContButtonA).u32()) == 0, kCDown)) {
            r.jump(kSet, [&] { r.let(reg::t0, moved(zero)); });
        } else if (!r.branch((r.unreported_result(reg::t8, pressed.u32() & osemu::kContButtonCDown).u32()) == 0, kB)) {
            r.jump(kSet, [&] { r.li(reg::t0, 1); });
        } else if (!r.branch((r.unreported_result(reg::t8, pressed.u32() & osemu::kContButtonB).u32()) == 0, kReturn)) {
            r.li(reg::t0, 2);
        } else {
            found = false;
        }
        if (found) {
            r.at(kSet);
            r.sw(command, kCommand);
            r.sw(r.li(reg::t1, kPanelLitTicks), kPanelCountdown);
            r.sw(command, kPanelCommand);
        }
    }
    r.at(kReturn);
    r.ret();
}

void velm_s23_command_clear(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_command_clear);
    const Gpr none = r.li(reg::t6, player::kNoCommand);
    const Gpr high = r.lui(reg::at, mips::high(kCommand));
    r.ret([&] { r.sw(none, mips::low(kCommand), high); });
}

// A command starts a throw only while the character is free; it is then busy even when no thrown
// object could be created.
void velm_s23_player_throw_start(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_player_throw_start);
    constexpr std::uint32_t kReturn = 0x3C;
    r.frame(24);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    const Gpr record = r.gpr(reg::s0);
    const Gpr busy = r.lw(reg::t6, velm_s23_player_record::kBusy, r.gpr(reg::a2));
    if (!r.branch(busy.u32() != 0, kReturn, [&] { r.let(reg::s0, moved(r.gpr(reg::a2))); })) {
        const Gpr command = r.lw(reg::a1, kCommand);
        const Gpr none = r.li(reg::at, player::kNoCommand);
        if (!r.branch(command.u32() == none.u32(), kReturn)) {
            r.jal_at(fn::velm_s23_throw, [] {});
            r.call_hook(fn::velm_s23_throw, CallFlag::kept);
            r.sw(r.li(reg::t8, 1), velm_s23_player_record::kBusy, record);
        }
    }
    r.at(kReturn);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(24); });
}

// Facing, lane speed and animation from the stick, or the throw's while busy; the throw's end
// frees the character on the tick it is found.
void velm_s23_player_move(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_player_move);
    constexpr std::uint32_t kStick = 0x38;
    constexpr std::uint32_t kNotLeft = 0x60;
    constexpr std::uint32_t kNeutral = 0x7C;
    constexpr std::uint32_t kWalk = 0x90;
    constexpr std::uint32_t kStore = 0x94;
    constexpr std::uint32_t kChange = 0xD0;
    constexpr std::uint32_t kReturn = 0xF4;
    const Gpr zero = r.gpr(reg::zero);
    r.frame(32);
    r.save(reg::ra, 28);
    r.save(reg::s0, 24);
    r.save(reg::s1, 20);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr record = r.let(reg::s1, moved(r.gpr(reg::a2)));
    const Single facing = r.single(4);
    const Single speed = r.single(6);
    const Gpr animation = r.gpr(reg::t7);
    const Gpr busy = r.lw(reg::t6, velm_s23_player_record::kBusy, record);
    if (!r.branch(busy.u32() == 0, kStick)) {
        float_constant(r, 4, kFacingTargets);
        r.li(reg::t7, kThrowAnimation);
        r.jump(kStore, [&] { r.mtc1(zero, 6); });
    } else {
        const Gpr stick = r.lb(reg::t8, mips::low(s0::kPadStickY), r.lui(reg::t8, mips::high(s0::kPadStickY)));
        const bool left = stick.s32() > kStickDeadZone;
        r.unreported_result(reg::at, left ? 0 : 1);  // slti at, stick, 21
        if (!r.branch(!left, kNotLeft)) {
            float_constant(r, 4, kFacingLeft);
            const Gpr bits = r.lui(reg::at, std::bit_cast<std::uint32_t>(-kWalkSpeed));
            r.jump(kWalk, [&] { r.mtc1(bits, 6); });
        } else {
            const bool right = stick.s32() < -kStickDeadZone;
            r.unreported_result(reg::at, right ? 1 : 0);  // slti at, stick, -20
            if (!r.branch(!right, kNeutral)) {
                r.mtc1(zero, 4);  // facing 0.0
                const Gpr bits = r.lui(reg::at, std::bit_cast<std::uint32_t>(kWalkSpeed));
                r.jump(kWalk, [&] { r.mtc1(bits, 6); });
            } else {
                float_constant(r, 4, kFacingTargets);
                r.mtc1(zero, 6);
                r.jump(kStore, [&] { r.let(reg::t7, moved(zero)); });
            }
        }
        if (r.address() == fn::velm_s23_player_move + kWalk) {
            r.li(reg::t7, kWalkAnimation);
        }
    }
    r.at(kStore);
    r.swc1(facing, velm_s23_player_record::kFacing, record);
    r.swc1(speed, velm_s23_player_record::kLaneSpeed, record);
    r.sw(animation, velm_s23_player_record::kRequestedAnimation, record);
    const Gpr throw_slot = r.li(reg::at, kThrowAnimation);
    if (!r.branch(animation.u32() != throw_slot.u32(), kChange)) {
        const Gpr current = r.lw(reg::t9, velm_s23_player_record::kAnimation, record);
        if (!r.branch(current.u32() != throw_slot.u32(), kChange, [&] { r.let(reg::a0, moved(object)); })) {
            if (!r.branch(!part0_animation_ended(r, object), kChange)) {
                r.sw(zero, velm_s23_player_record::kRequestedAnimation, record);
                r.sw(zero, velm_s23_player_record::kBusy, record);
            }
        }
    }
    r.at(kChange);
    const Gpr requested = r.lw(reg::t0, velm_s23_player_record::kRequestedAnimation, record);
    const Gpr current = r.lw(reg::t1, velm_s23_player_record::kAnimation, record);
    if (!r.branch(requested.u32() == current.u32(), kReturn)) {
        r.sw(requested, velm_s23_player_record::kAnimation, record);
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(zero));
        r.call(s0::fn::velm_object_part_set_animation, velm_object_part_set_animation, CallFlag::dropped,
               [&] { r.let(reg::a2, moved(requested)); });
    }
    r.at(kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s0, 24);
    r.reload(reg::s1, 20);
    r.ret([&] { r.release(32); });
}

// After play the character turns to yaw 0 and stands.
void velm_s23_player_stand(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_player_stand);
    constexpr std::uint32_t kReturn = 0x38;
    const Gpr zero = r.gpr(reg::zero);
    const std::uint32_t requested = kPlayerRecord + velm_s23_player_record::kRequestedAnimation;
    const std::uint32_t current = kPlayerRecord + velm_s23_player_record::kAnimation;
    r.frame(24);
    r.save(reg::ra, 20);
    r.sw(zero, 0x10, r.gpr(reg::a0));
    r.sw(zero, requested);
    const Gpr animation = r.lw(reg::t7, current);
    if (!r.branch(animation.u32() == 0, kReturn)) {
        r.let(reg::a1, moved(zero));
        r.let(reg::a2, moved(zero));
        const Gpr high = r.lui(reg::at, mips::high(current));
        r.call(s0::fn::velm_object_part_set_animation, velm_object_part_set_animation, CallFlag::dropped,
               [&] { r.sw(zero, mips::low(current), high); });
    }
    r.at(kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(24); });
}

// Commands from voice recognition while controller 0 holds A, B or Z: recognition starts once and
// each such tick's recognised word (-1 for none) becomes the command; letting go stops it. The
// minigame never runs this step: with no voice unit here its play step takes button commands.
void velm_s23_command_voice(std::uint8_t* rdram, guest_context* ctx) {
    using namespace player;
    const GuestMemory mem{rdram};
    constexpr std::uint16_t kListen = osemu::kContButtonA | osemu::kContButtonB | osemu::kContButtonZ;
    if ((mem.u16(s0::kPadHeld) & kListen) != 0) {
        if (mem.s32(kVoiceInput) == 0) {
            GuestCall{rdram, ctx}.call(velm_voice_start);
            mem.set_s32(kVoiceInput, 1);
        }
        mem.set_s32(kCommand, GuestCall{rdram, ctx}.call(velm_voice_get_word).s_v0());
    } else if (mem.s32(kVoiceInput) != 0) {
        GuestCall{rdram, ctx}.call(velm_voice_stop);
        mem.set_s32(kVoiceInput, 0);
    }
}
