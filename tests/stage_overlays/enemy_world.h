#pragma once
// A slot-A overlay's enemies with the object library stood in: each query answers as the case sets it
// (contact, wall, floor, the player's distance, animation end), and the motion calls are recorded.
// A fixture that runs the real object library instead (a stage run) asks for it: then nothing is
// stood in and the knobs below answer nothing.

#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "runtime/guest_arith.h"
#include "runtime/native_hooks/object_library.h"
#include "stage_overlay_fixture.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <vector>

namespace stage_overlay_test {

// The equation sites the native enemy layer was handed, in order; each fixture starts it empty.
inline std::vector<std::uint32_t> g_world_equation_sites;

class EnemyWorldTest : public StageOverlayTest {
protected:
    enum class Library { StoodIn, Real };

    explicit EnemyWorldTest(const game::SectionDefinition& overlay, Overlay placed = Overlay::Resident,
                            Library library = Library::StoodIn)
        : StageOverlayTest(overlay, placed) {
        g_world_equation_sites.clear();
        velm_native_enemy_equation_hook.install(
            [](std::uint8_t*, guest_context*, std::uint32_t site) { g_world_equation_sites.push_back(site); });
        if (library == Library::StoodIn) {
            stand_in_library();
        }
    }

private:
    void stand_in_library() {
        namespace fn0 = game::section00::fn;
        namespace fn3 = game::section03::fn;
        stand_ins({fn0::velm_object_play_sound, fn0::velm_object_part_set_animation,
                   fn0::velm_object_part_set_anim_hold, fn3::velm_object_set_velocity_from_heading,
                   fn3::velm_object_set_vertical_velocity_from_pitch});
        answer(fn3::velm_object_has_contact, contact);
        answer(fn3::velm_s3_demo_801E7B78, blocked);
        answer(fn0::velm_object_part_anim_ended, ended);
        answer_float(fn3::velm_object_contact_angle_reversed, reversed);
        answer_float(fn3::velm_object_bounce_heading, bounced);
        answer_float(fn3::velm_object_turn_toward_player, turned);
        stand_in(fn3::velm_object_player_within_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
            mem.set_f32(static_cast<std::uint32_t>(c->r[5]), ground);
            c->r[2] = 0;
        });
        stand_in(fn0::velm_sinf, [this](std::uint8_t*, guest_context* c) {
            sine_arguments.push_back(guest_fpr_s(c, 12));
            guest_set_fpr_s(c, 0, sine);
        });
    }

protected:
    // A change of state as the overlays make it: the new state's set-up runs on its next tick.
    void enter(std::int32_t state) {
        object.state = state;
        work.first_call = 0;
    }
    void answer(std::uint32_t address, const std::uint32_t& value) {
        stand_in(address, [&value](std::uint8_t*, guest_context* c) { c->r[2] = value; });
    }
    void answer_float(std::uint32_t address, const float& value) {
        stand_in(address, [&value](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, value); });
    }
    // One sound an enemy asked its object library for: the object's sound slot, the effect and
    // the parameter the effect starts with.
    struct PlayedSound {
        std::uint32_t slot;
        std::uint32_t effect;
        std::uint32_t parameter;
        bool operator==(const PlayedSound&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const PlayedSound& s) {
            return out << "effect " << s.effect << " on slot " << s.slot << " with " << s.parameter;
        }
    };
    std::vector<PlayedSound> sounds_played() const {
        std::vector<PlayedSound> found;
        for (const auto& call : calls.calls()) {
            if (call.address == game::section00::fn::velm_object_play_sound) {
                found.push_back({call.args[1], call.args[2], call.args[3]});
            }
        }
        return found;
    }
    std::vector<std::uint32_t> animations_started() const {
        std::vector<std::uint32_t> found;
        for (const auto& call : calls.calls()) {
            if (call.address == game::section00::fn::velm_object_part_set_animation) {
                found.push_back(call.args[2]);
            }
        }
        return found;
    }

    std::uint32_t contact = 0;
    std::uint32_t blocked = 0;
    std::uint32_t ended = 0;
    float reversed = 0.0f;
    float bounced = 0.0f;
    float turned = 0.0f;
    float player_distance = 5000.0f;
    float ground = 0.0f;
    float sine = 0.0f;
    std::vector<float> sine_arguments;
};

}  // namespace stage_overlay_test
