#pragma once
// An object's work block: the 244 bytes on the game heap that each active object record points to
// (velm_object_record::work), with its motion, its kind's values and counters, its links to parent
// and children and its contact state. The kernel's object services fill and read it; the world's
// object library, the stage overlays and the natives all work on this one layout.

#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section00 {

// velm_object_work::grow_mode: growing in after its creation, shrinking out before its release.
enum GrowMode : std::int8_t { kGrowIn = 1, kShrinkOut = 2 };
// velm_object_work::frozen while the object is held still.
constexpr std::int8_t kFrozen = 1;

struct velm_object_work : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 244;

    static constexpr std::int32_t kLinks = 15;
    static constexpr std::uint32_t kValues = 13;
    static constexpr std::uint32_t kCounters = 10;

    // The offsets of the counters and the kind's values, for the native tables of recorded words;
    // code that reads or writes one takes the field.
    static constexpr std::uint32_t kCounterOffset = 0x34;
    static constexpr std::uint32_t kValueOffset = 0x48;
    static constexpr std::uint32_t counter_offset(std::uint32_t n) { return kCounterOffset + 2 * n; }
    static constexpr std::uint32_t value_offset(std::uint32_t n) { return kValueOffset + 4 * n; }
    // The velocity's words by axis 0-2, which the native motion publishes by their addresses.
    static constexpr std::uint32_t kVelocity = 0x10;
    static constexpr std::uint32_t velocity_offset(std::uint32_t axis) { return kVelocity + 4 * axis; }
    // The words the enemy layer compares, records and writes by address.
    static constexpr std::uint32_t kSpeed = 0x00;
    static constexpr std::uint32_t kHeading = 0x04;
    static constexpr std::uint32_t kVerticalSpeed = 0x08;
    static constexpr std::uint32_t kPitch = 0x0C;
    static constexpr std::uint32_t kGravity = 0x1C;
    static constexpr std::uint32_t kFirstCall = 0x28;
    static constexpr std::uint32_t kPerFrameOff = 0x29;
    static constexpr std::uint32_t kScaled = 0x2A;
    static constexpr std::uint32_t kShadowSize = 0x30;
    static constexpr std::uint32_t kParent = 0x7C;
    static constexpr std::uint32_t kChildren = 0x80;
    static constexpr std::uint32_t kHome = 0xBE;
    static constexpr std::uint32_t home_offset(std::uint32_t axis) { return kHome + 2 * axis; }
    static constexpr std::uint32_t kGrowMode = 0xC8;
    static constexpr std::uint32_t kAnimationStep = 0xCC;

    GuestField<float> speed{this, kSpeed};
    GuestField<float> heading{this, kHeading};
    GuestField<float> vertical_speed{this, kVerticalSpeed};
    GuestField<float> pitch{this, kPitch};
    GuestField<float> velocity_x{this, kVelocity + 0x0};
    GuestField<float> velocity_y{this, kVelocity + 0x4};
    GuestField<float> velocity_z{this, kVelocity + 0x8};
    GuestField<float> velocity(std::uint32_t axis) const { return GuestField<float>{at(velocity_offset(axis))}; }
    GuestField<float> gravity{this, kGravity};
    GuestField<std::int16_t> kind{this, 0x20};
    GuestField<std::int16_t> collision_box{this, 0x22};
    GuestArrayField<std::uint8_t, 4> sound_channel{this, 0x24};
    GuestField<std::uint8_t> first_call{this, kFirstCall};
    GuestField<std::int8_t> per_frame_off{this, kPerFrameOff};
    GuestField<std::uint8_t> scaled{this, kScaled};
    GuestField<std::uint8_t> draw_parameter{this, 0x2B};
    GuestField<std::uint8_t> shadow{this, 0x2C};
    GuestField<float> shadow_size{this, kShadowSize};
    GuestArrayField<std::int16_t, kCounters> counter{this, kCounterOffset};
    GuestField<float> target_scale{this, 0x58};  // value 4: the scale effect B's swell approaches
    // The kind's values, read as words or as floats.
    GuestArrayField<std::uint32_t, kValues> value{this, kValueOffset};
    GuestArrayField<float, kValues> value_float{this, kValueOffset};
    GuestField<std::int16_t> parent{this, kParent};
    GuestField<std::int16_t> child_position{this, 0x7E};
    GuestArrayField<std::int16_t, kLinks> child{this, kChildren};
    GuestArrayField<std::int16_t, kLinks> group{this, 0x9E};
    GuestField<std::int16_t> spawn_point{this, 0xBC};
    GuestField<std::int16_t> home_x{this, kHome + 0x0};
    GuestField<std::int16_t> home_y{this, kHome + 0x2};
    GuestField<std::int16_t> home_z{this, kHome + 0x4};
    GuestField<float> grow_scale{this, 0xC4};
    GuestField<std::int8_t> grow_mode{this, kGrowMode};
    GuestField<std::int8_t> frozen{this, 0xC9};
    bool held_still() const { return frozen == kFrozen; }
    // The shrink-out the culler started has run down to nothing: its next pass releases the object
    // (a child goes with its parent).
    bool shrunk_out() const { return grow_mode == kShrinkOut && grow_scale == 0.0f; }
    GuestField<std::int8_t> draw_variant{this, 0xCA};
    GuestField<float> animation_step{this, kAnimationStep};
    GuestField<std::int16_t> hit_points{this, 0xD0};
    GuestField<std::int16_t> kind_value_d2{this, 0xD2};
    GuestField<std::int16_t> contact_slot{this, 0xD4};
    GuestField<std::int16_t> contact_type{this, 0xD6};
    GuestField<std::int16_t> hit_flash{this, 0xD8};
    GuestField<std::uint8_t> contact_flag{this, 0xDA};
    GuestField<std::uint8_t> flag_db{this, 0xDB};  // nonzero: the player cannot touch the object
    GuestField<std::uint8_t> flag_dc{this, 0xDC};  // nonzero: projectiles cannot hit it
    GuestField<std::uint8_t> not_solid_for_player{this, 0xDD};
    GuestField<std::uint8_t> not_solid_for_projectiles{this, 0xDE};
    GuestField<std::uint8_t> contact_handling{this, 0xDF};
    GuestField<std::int16_t> field_e0{this, 0xE0};
    GuestField<std::int16_t> field_e2{this, 0xE2};
    GuestField<std::int16_t> kind_value_e4{this, 0xE4};
    GuestField<float> angle{this, 0xE8};
    GuestField<float> contact_direction{this, 0xEC};
    GuestField<std::uint32_t> word_f0{this, 0xF0};
    // The contact's directions to the other party: about x (+0xE8), y (+0xEC) and z.
    GuestField<float> contact_angle_z{this, 0xF0};
};

}  // namespace game::section00
