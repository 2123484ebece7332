// The followers. Each rides at its player's position and, from the race on, spins about z by
// twice the player's drive, 80 degrees a tick at full drive and none at standstill.
#include "game/section22/followers.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section03/draw_distance.h"
#include "game/section20/minigame_scene.h"
#include "game/section22/addresses.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

using namespace game::section22;
namespace s0 = game::section00;

void velm_s22_follower_update(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_follower_update);
    constexpr std::uint32_t routine = fn::velm_s22_follower_update;
    // The copies of the player's x, y and z, and the spin.
    constexpr std::uint32_t kXStore = 0x44;
    constexpr std::uint32_t kYStore = 0x54;
    constexpr std::uint32_t kZStore = 0x84;
    constexpr std::uint32_t kSpinStore = 0xA8;
    constexpr std::uint32_t kSprite = 0xAC;
    constexpr std::int32_t kObjectSize = static_cast<std::int32_t>(s0::objects::kRecordSize);
    constexpr std::int32_t kRecordSize = static_cast<std::int32_t>(kPlayerSize);
    constexpr std::int32_t kSpritePart = 2;
    constexpr SavedRegister kSaved[] = {{reg::ra, 20}, {reg::s0, 16}};
    const Gpr n = r.gpr(reg::a0);
    open_frame(r, 24, kSaved);
    // The follower F at slot 4 + n, the player P at slot n: 204 n through mult.
    const Gpr size = r.li(reg::at, kObjectSize);
    r.nop();                                                                // mult a0, at
    const Gpr scaled = r.unreported_result(reg::t6, n.u32() * size.u32());  // mflo
    const Gpr followers = address_of(r, reg::t7, s0::objects::record(kFirstFollowerSlot - 1));
    const Gpr follower = r.let(reg::s0, scaled + followers);
    const Gpr object = r.let(reg::t5, follower + -(kObjectSize * static_cast<std::int32_t>(kFirstFollowerSlot - 1)));
    const Single x = r.lwc1(4, kObjectX, object);
    // The record of player n - 1: 84 n through mult, from the record before the first.
    const Gpr record_size = r.li(reg::at, kRecordSize);
    r.nop();                                                                              // mult a0, at
    const Gpr record_offset = r.unreported_result(reg::t8, n.u32() * record_size.u32());  // mflo
    const Gpr before_first = r.lui(reg::t9, mips::high(kPlayers - kPlayerSize));
    move_to_block(r, routine, kXStore);
    r.swc1(x, kObjectX, follower, kCopyTag);
    r.let(reg::t9, before_first + mips::low(kPlayers - kPlayerSize));
    const Gpr record = r.let(reg::v0, record_offset + r.gpr(reg::t9));
    const Single y = r.lwc1(6, kObjectY, object);
    move_to_block(r, routine, kYStore);
    r.swc1(y, kObjectY, follower, kCopyTag);
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Single lag = r.lwc1(10, field(P::kLag), record);
    const Single standstill = float_constant(r, 4, 40.0f);
    const Single drive = r.let(18, standstill - lag);
    const Single z = r.lwc1(8, kObjectZ, object);
    const Single none = r.mtc1(r.gpr(reg::zero), 16);
    const Single ridden = r.let(2, z + none);
    const bool before_race = phase.s32() < kPhaseRace;
    r.unreported_result(reg::at, before_race ? 1 : 0);  // slti at, t6, 2
    move_to_block(r, routine, kZStore);
    r.swc1(ridden, kObjectZ, follower, kCopyTag);
    if (!r.branch(before_race, kSprite)) {
        r.lwc1(12, kObjectRotationZ, follower);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
               [&] { r.let(14, drive + drive); });
        move_to_block(r, routine, kSpinStore);
        r.swc1(r.single(0), kObjectRotationZ, follower, kAngleTag);
    }
    move_to_block(r, routine, kSprite);
    r.let(reg::a0, moved(follower));
    r.call(s0::fn::velm_object_part_sprite_anim_step, velm_object_part_sprite_anim_step, CallFlag::dropped,
           [&] { r.li(reg::a1, kSpritePart); });
    close_frame(r, 24, kSaved);
}

// Not reached from the update: plain code of the entry and the draw.

namespace section22_followers {

constexpr std::uint32_t kModel = 2801;
constexpr float kDrawDistanceSquared = 67108864.0f;

s0::objects::velm_object_record follower_of(const GuestMemory& mem, std::uint32_t n) {
    return {mem, s0::objects::record(kFirstFollowerSlot - 1 + n)};
}

}  // namespace section22_followers

void velm_s22_follower_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_followers;
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const s0::objects::velm_object_record f = follower_of(mem, n);
    const std::uint32_t object = f.address();
    f.state = s0::objects::velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(object).arg(1u).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(object).arg(1u).arg(0u).arg(0u).arg(kModel).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
    const s0::objects::velm_object_record p{mem, s0::objects::record(n)};
    f.x = p.x;
    f.y = p.y;
    f.z = p.z + 0.0f;
    f.rotation_y = 180.0f;
}

void velm_s22_follower_draw_mode1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_followers;
    const GuestMemory mem{rdram};
    const s0::objects::velm_object_record f = follower_of(mem, GuestArgs{rdram, ctx}.u32(0));
    const std::uint32_t object = f.address();
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_mode);
    f.view_x = f.x - mem.f32(game::section03::kViewPointX);
    f.view_y = f.y - mem.f32(game::section03::kViewPointY);
    f.view_z = f.z - mem.f32(game::section03::kViewPointZ);
    const float x = f.view_x;
    const float y = f.view_y;
    const float z = f.view_z;
    if (!((x * x + y * y) + z * z <= game::section03::draw_distance_limit(kDrawDistanceSquared))) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(object).arg(2u).call(velm_object_part_bind_sprite_frame);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_draw);
}

// The second pass tests the place the first pass of the same view left.
void velm_s22_follower_draw_mode2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_followers;
    const GuestMemory mem{rdram};
    const s0::objects::velm_object_record f = follower_of(mem, GuestArgs{rdram, ctx}.u32(0));
    const std::uint32_t object = f.address();
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    const float x = f.view_x;
    const float y = f.view_y;
    const float z = f.view_z;
    if (!((x * x + y * y) + z * z <= game::section03::draw_distance_limit(kDrawDistanceSquared))) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_draw);
}
