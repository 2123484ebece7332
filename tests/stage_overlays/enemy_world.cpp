#include "enemy_world.h"

#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section_definitions.h"
#include "runtime/guest_arith.h"
#include "runtime/native_hooks/object_library.h"
#include "stage_overlay_fixture.h"
#include "test_support/section_test.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace stage_overlay_test {

std::vector<std::uint32_t> g_world_equation_sites;

EnemyWorldTest::EnemyWorldTest(const game::SectionDefinition& overlay, Overlay placed, Library library)
    : StageOverlayTest(overlay, placed) {
    g_world_equation_sites.clear();
    velm_native_enemy_equation_hook.install(
        [](std::uint8_t*, guest_context*, std::uint32_t site) { g_world_equation_sites.push_back(site); });
    if (library == Library::StoodIn) {
        stand_in_library();
    }
}

void EnemyWorldTest::stand_in_library() {
    namespace fn0 = game::section00::fn;
    namespace fn3 = game::section03::fn;
    stand_ins({fn0::velm_object_play_sound, fn0::velm_object_part_set_animation, fn0::velm_object_part_set_anim_hold,
               fn3::velm_object_set_velocity_from_heading, fn3::velm_object_set_vertical_velocity_from_pitch});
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

void EnemyWorldTest::enter(std::int32_t state) {
    object.state = state;
    work.first_call = 0;
}

void EnemyWorldTest::answer(std::uint32_t address, const std::uint32_t& value) {
    stand_in(address, [&value](std::uint8_t*, guest_context* c) { c->r[2] = value; });
}

void EnemyWorldTest::answer_float(std::uint32_t address, const float& value) {
    stand_in(address, [&value](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, value); });
}

auto EnemyWorldTest::sounds_played() const -> std::vector<PlayedSound> {
    std::vector<PlayedSound> found;
    for (const auto& call : calls.calls()) {
        if (call.address == game::section00::fn::velm_object_play_sound) {
            found.push_back({call.args[1], call.args[2], call.args[3]});
        }
    }
    return found;
}

std::vector<std::uint32_t> EnemyWorldTest::animations_started() const {
    std::vector<std::uint32_t> found;
    for (const auto& call : calls.calls()) {
        if (call.address == game::section00::fn::velm_object_part_set_animation) {
            found.push_back(call.args[2]);
        }
    }
    return found;
}

}  // namespace stage_overlay_test
