#pragma once
// What the enemies of the slot-A stage overlays share: the routines several kinds of several
// overlays run (each overlay lists them at its own addresses), and EnemyKind, the steps every kind
// routine takes on the object whose routine runs: the native enemy layer's offer of the tick, its
// equation sites, the state changes that restart a state's set-up and the group spawn.

#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/guest_context.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

// Code 1: a 30-tick hit flash; code 0: the defeat state. Other codes change nothing.
void velm_enemy_contact_standard(std::uint8_t* rdram, guest_context* ctx);
// As the standard routine, and the player running into the object defeats it too.
void velm_enemy_contact_dies_on_touch(std::uint8_t* rdram, guest_context* ctx);
// The defeat state of the hovering kinds: 11 ticks shaking 10 up and down, then destroyed.
void velm_enemy_dying_shake(std::uint8_t* rdram, guest_context* ctx);
// The velocity cleared, then the object destroyed with its drop.
void velm_current_object_clear_and_destroy(std::uint8_t* rdram, guest_context* ctx);
// Effect B at the object's place at scale 1.5 with no sound, then the object destroyed with its
// drop: one routine behind its entries in sections 16, 34 and 38.
void velm_current_object_destroy_with_effect(std::uint8_t* rdram, guest_context* ctx);
// The same at scale 1.0: a shot's puff as it ends, in sections 30 and 36.
void velm_current_object_puff_and_destroy(std::uint8_t* rdram, guest_context* ctx);
// The contact routine of the followers of sections 32 and 41: a defeat (code 0) sends the object to
// its destroy state 2; a hit that leaves hit points does nothing, not even a flash.
void velm_s32_follower_message(std::uint8_t* rdram, guest_context* ctx);

namespace game::stage_overlays {

using game::section00::velm_object_record;
using game::section03::velm_object_work;

// Object states every overlay kind shares; a kind's own states are named in its file.
constexpr std::int32_t kStateFirst = 1;
constexpr std::int32_t kStateDefeated = 10;
constexpr std::int16_t kHitFlashTicks = 30;

// A point of an object's own frame, or where it lies in the world.
struct FramePoint {
    float x;
    float y;
    float z;
};

// The key of an animation-frame test: the section number in the high word, the test's pc below.
constexpr std::uint64_t frame_site(std::uint32_t section, std::uint32_t pc) {
    return static_cast<std::uint64_t>(section) << 32 | pc;
}

// One of the overlay's jump tables (cartridge data a mod may patch) and the routine that jumps
// through it: its name, the pc of the jump, and the overlay's code, where every case lies.
struct JumpTable {
    const char* routine;
    std::uint32_t jump_pc;
    std::uint32_t table;
    std::uint32_t entries;
    std::uint32_t code_start;
    std::uint32_t code_end;
};

// True when `index` has an entry (an index outside the table skips the dispatch); a word that
// points outside the overlay's code ends the program through switch_error.
bool jump_table_has_case(GuestMemory mem, const JumpTable& table, std::int32_t index);

// The codes of `velm_contact_code`.
enum ContactCode : std::int32_t {
    kContactLastHitPoint = 0,
    kContactHit = 1,
    kContactNoDamage = 2,
    kContactTouched = 3,
    kContactAction = 4,
};

// Part `slot` of the object at `record` runs the sprite script at `script` once, stopping at its end.
void play_part_script_once(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t slot,
                           std::uint32_t script);

// The current object and its work block. A spawn routine runs in the spawn pass, after the object
// update has left no object current: it has neither then and touches only what it creates.
class EnemyKind {
public:
    EnemyKind(std::uint8_t* rdram, guest_context* ctx)
        : rdram_(rdram),
          ctx_(ctx),
          mem_(rdram),
          object(mem_, mem_.u32(game::section03::kCurrentObject)),
          work(mem_, object.address() == 0 ? 0 : static_cast<std::uint32_t>(object.work)) {}

    GuestMemory mem() const { return mem_; }
    // Guest RAM and the registers, for the steps that take stack room of their own or call a hook
    // with them.
    std::uint8_t* rdram() const { return rdram_; }
    guest_context* context() const { return ctx_; }
    GuestCall call() const { return GuestCall{rdram_, ctx_}; }

    // True when the native enemy layer has run the object for this tick under `routine`, the
    // behaviour routine at `address` of the overlay at `section_rom`; nothing is touched before.
    bool enemy_layer_ran(std::uint32_t address, std::uint32_t section_rom, guest_func routine) const {
        return velm_native_enemy_update(rdram_, ctx_, address, section_rom, routine);
    }
    // A value computed from the motion, handed to the native layer right before its store.
    float equation(std::uint32_t site, float value) const {
        guest_set_fpr_s(ctx_, 0, value);
        velm_native_enemy_equation_hook(rdram_, ctx_, site);
        return guest_fpr_s(ctx_, 0);
    }

    // A site before the store of a value the native layer knows without a register (a tick count).
    void equation_site(std::uint32_t site) const { velm_native_enemy_equation_hook(rdram_, ctx_, site); }

    std::int32_t contact_code() const { return mem_.s32(game::section03::kContactCode); }
    // A change of state: the new state's set-up runs on its first tick.
    void enter(std::int32_t state) const {
        object.state = state;
        work.first_call = 0;
    }
    // The answers the contact routines of every overlay share: a hit flashes the object for 30
    // ticks (a body hit only, where a hit on the kind's child must not flash it), and a contact
    // that ends the object enters `state` with the flash cleared.
    void flash_on_hit() const { work.hit_flash = kHitFlashTicks; }
    void flash_on_body_hit() const {
        if (mem_.s32(game::section03::kHitPart) == game::section03::kNoHitPart) {
            flash_on_hit();
        }
    }
    void end_by_contact(std::int32_t state) const {
        enter(state);
        work.hit_flash = 0;
    }
    // True when the object, still in the pool after its routine's work, has shrunk out for the
    // culler, whose next pass releases it: its own routines never run again, so whatever it holds
    // (the world stopped, a trigger's wait) it lets go now.
    bool leaving_by_cull() const {
        return object.state != velm_object_record::kFree && work.parent == game::section03::kNoSlot &&
               work.shrunk_out();
    }
    // True on the state's first tick, which it ends.
    bool first_run() const {
        if (work.first_call != 0) {
            return false;
        }
        work.first_call = 1;
        return true;
    }
    void stop() const {
        work.velocity_x = 0.0f;
        work.velocity_y = 0.0f;
        work.velocity_z = 0.0f;
    }
    // The object library's routines are reached at their addresses, as the overlay's code calls them.
    // The end of part 0's animation, as the native layer samples the model right after the test.
    bool animation_ended() const {
        const std::uint32_t ended =
            call().arg(object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_anim_ended).v0();
        NativeHookSite site{ctx_};
        site.a0 = object.part_handle(0);
        site.v0 = ended;
        velm_native_sample_model_animation(rdram_, ctx_);
        return site.v0 != 0;
    }
    void set_scale(float scale) const {
        call().arg(object.address()).arg(0u).arg_float_bits(scale).call_at(game::section03::fn::velm_object_set_scale);
    }
    bool has_contact() const {
        return call().arg(object.address()).call_at(game::section03::fn::velm_object_has_contact).v0() != 0;
    }
    float wrap(float angle, float step) const {
        return call().f12(angle).f14(step).call_at(game::section00::fn::velm_angle_add_wrap360).f0();
    }
    void play_sound(std::uint32_t effect) const {
        call()
            .arg(object.address())
            .arg(0u)
            .arg(effect)
            .arg(0u)
            .arg(0u)
            .call_at(game::section00::fn::velm_object_play_sound);
    }
    // Part `slot` of the object at `record` starts the sprite script at `script`.
    void start_sprite_anim(std::uint32_t record, std::uint32_t slot, std::uint32_t script) const {
        call().arg(record).arg(slot).arg(script).call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    void start_sprite_anim(std::uint32_t slot, std::uint32_t script) const {
        start_sprite_anim(object.address(), slot, script);
    }
    // The sound in the object's sound slot `slot` stopped.
    void stop_sound_in(std::uint32_t slot) const {
        call().arg(object.address()).arg(slot).call_at(game::section00::fn::velm_object_stop_sound);
    }
    // The record of pool slot `slot`, 0 for a slot outside the pool (-1: none).
    static std::uint32_t pool_record(std::int32_t slot) {
        return slot >= 0 && slot < game::section03::kPoolSlots ? game::section03::object_record_address(slot) : 0;
    }
    void play_script_once(std::uint32_t slot, std::uint32_t script) const {
        play_part_script_once(rdram_, ctx_, object.address(), slot, script);
    }
    void start_animation(std::uint32_t record, std::uint32_t slot) const {
        call().arg(record).arg(0u).arg(slot).call_at(game::section00::fn::velm_object_part_set_animation);
    }
    // The end of part 0's animation where the game takes no native sample of it.
    bool animation_ended_unsampled() const {
        return call().arg(object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_anim_ended).v0() != 0;
    }
    void hold_animation() const {
        call().arg(object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_hold);
    }
    // Animation `animation` of part 0, held at its last frame.
    void start_held_animation(std::uint32_t animation) const {
        start_animation(object.address(), animation);
        hold_animation();
    }
    float turn_toward_player(float step) const {
        return call()
            .arg(object.address())
            .arg_float_bits(step)
            .call_at(game::section03::fn::velm_object_turn_toward_player)
            .f0();
    }
    bool player_within(float radius) const {
        return call()
                   .arg(object.address())
                   .arg_float_bits(radius)
                   .call_at(game::section03::fn::velm_object_player_within_radius)
                   .v0() != 0;
    }
    // The same test measured flat, on x and z alone.
    bool player_within_flat(float radius) const {
        return call()
                   .arg(object.address())
                   .arg_float_bits(radius)
                   .call_at(game::section03::fn::velm_object_player_within_xz_radius)
                   .v0() != 0;
    }
    float contact_angle_reversed() const {
        return call().arg(object.address()).call_at(game::section03::fn::velm_object_contact_angle_reversed).f0();
    }
    void set_velocity_from_heading() const {
        call().arg(object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading);
    }
    void set_vertical_velocity_from_pitch() const {
        call().arg(object.address()).call_at(game::section03::fn::velm_object_set_vertical_velocity_from_pitch);
    }
    float sin(float x) const { return call().f12(x).call_at(game::section00::fn::velm_sinf).f0(); }
    float angle_to_player() const {
        return call().arg(object.address()).call_at(game::section03::fn::velm_object_angle_to_player).f0();
    }
    // -1, 0 or +1: the way to turn toward the player, 0 within the tolerance.
    std::int32_t turn_direction_to_player(float tolerance) const {
        return call()
            .arg(object.address())
            .arg_float_bits(tolerance)
            .call_at(game::section03::fn::velm_object_turn_direction_to_player)
            .s_v0();
    }
    std::int32_t random_below(std::int32_t n) const {
        return call().arg(n).call_at(game::section00::fn::velm_random_below).s_v0();
    }
    float animation_time() const {
        return call().arg(object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_get_anim_time).f0();
    }
    // The game's exact test of part 0's time against `target`, or the native layers' report that the
    // time passed it where the time steps by fractions of a tick.
    bool frame_reached(float target, std::uint64_t site) const;
    // The shorter form of the same test: the model layer's answer while a slice runs or the model
    // has a native frame, else the exact test. With `latched` the model goes to the enemy layer's
    // latch first, as most of its sites do.
    bool frame_reached_short(float target, std::uint64_t site, bool latched = true) const;
    // Part 0's animation of the object at `record` back at its start (time 0 or less), as the native
    // enemy layer counts it while it evaluates an enemy.
    bool animation_at_start(std::uint32_t record, std::uint64_t site) const;
    // `local` in the frame of an object turned by `yaw` about the vertical axis and standing at `at`.
    FramePoint point_in_frame(float yaw, FramePoint at, FramePoint local) const;
    // `local` turned by each of `turns` in order (an angle about its axis), then moved to `at`.
    struct AxisTurn {
        float angle;
        FramePoint axis;
    };
    FramePoint point_through(const AxisTurn* turns, std::uint32_t count, FramePoint at, FramePoint local) const;
    // Child 0 of `list` created at the object's position with rotation 0 and given the axis order
    // (2, 0, 1); 0 when nothing was created.
    std::uint32_t create_held_child(std::uint32_t list) const;
    // The pitch toward the player folded into [0, 360) the short way.
    float folded_pitch_to_player() const;
    // The group of the description list `list` created at `at` facing `yaw`: the object created,
    // 0 when none was. Every overlay creates its shots, trails, drops and gifts so.
    std::uint32_t create_group(std::uint32_t list, FramePoint at, float yaw) const;
    // The same at the object's own place and yaw.
    std::uint32_t create_group_here(std::uint32_t list) const {
        return create_group(list, {object.x, object.y, object.z}, object.rotation_y);
    }
    // The axis order (2, 0, 1) the overlays give a created object that pitches.
    void turn_axes(std::uint32_t created) const;
    // A group of `list` created at `at` facing `yaw`, joined to this object's group and given the
    // axis order (2, 0, 1); 0 when nothing was created.
    std::uint32_t fire_shot(std::uint32_t list, FramePoint at, float yaw) const;
    double constant(std::uint32_t address) const { return mem_.f64(address); }
    // The obstacle test: `distance` ahead in `mode` from the object moved by `offset`; true when
    // blocked, and the velocity is then zero.
    bool move_blocked(std::uint32_t mode, float distance, FramePoint offset) const;
    // The obstacle test of a walker: 100 units ahead at the object's own height.
    bool walker_blocked() const;
    // The heading off the obstacle the last test met.
    float bounce_heading() const;
    // The floor probe under the object's next position moved by `dy`: its result (1 when the second
    // height counts) and the two heights.
    struct FloorProbe {
        std::uint32_t result;
        float first;
        float second;
    };
    FloorProbe probe_floor(float dy) const { return probe_floor_at(object.address(), dy); }
    // The same probe under the next position of the object at `record`.
    FloorProbe probe_floor_at(std::uint32_t record, float dy) const;
    // The collision probe under the object's own position moved by `dy`.
    FloorProbe probe_collision(float dy) const;
    // The floor under the object's next position (of the object at `record`).
    float ground_height() const { return ground_height_at(object.address()); }
    float ground_height_at(std::uint32_t record) const;
    // True when the floor under the next position lies within `below` units under the object.
    bool floor_within(float below) const { return probe_floor(-below).result == 1; }
    void destroy() const { call().arg(object.address()).call_at(game::section03::fn::velm_object_destroy_with_drop); }
    // The immune byte of the object at `record` (work +0xDF): a hit on it costs no hit points.
    void set_immune(std::uint32_t record, std::uint32_t immune) const {
        call().arg(record).arg(immune).call_at(game::section03::fn::velm_object_work_set_byte_df);
    }
    void set_immune(std::uint32_t immune) const { set_immune(object.address(), immune); }

private:
    struct LatchedTime {
        float time;
        std::uint32_t model;
    };
    // Part 0's animation time of the object at `record`, its model handed to the enemy layer's latch.
    LatchedTime latched_animation_time(std::uint32_t record) const;

    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;

public:
    velm_object_record object;
    velm_object_work work;
};

// The steps the walking and hovering states run after their own work: part 0 held at its last
// frame, knocked back by a contact or a wall (the kind's flag at `knocked`, a work halfword of its
// own), moved along its heading on the floor, and facing its heading while not knocked back.
void walker_tail(const EnemyKind& k, std::uint32_t knocked);

// The group of the description list `list` created at `at` facing `yaw` (the object created, 0
// when none was), and the axis order (2, 0, 1) given to a created object that pitches: the two
// steps every overlay's spawn and state routines take to create objects.
std::uint32_t create_object_group(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, FramePoint at,
                                  float yaw);
void turn_object_axes(std::uint8_t* rdram, guest_context* ctx, std::uint32_t created);

// The common spawn routine: the group of `list` at the spawn point's place and yaw; with
// `turned_axes`, the created object turns its axes in the order (2, 0, 1). The created object, also
// left in v0; 0 when none was.
std::uint32_t spawn_group_at_spawn_point(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, bool turned_axes);

// The collision probe under the object at `record` where it stands, moved by `dy`: its result and
// both heights.
EnemyKind::FloorProbe probe_collision_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, float dy);

}  // namespace game::stage_overlays
