#include "stage_object_world.h"

#include "enemy_world.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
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

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

StageObjectWorldTest::StageObjectWorldTest(const game::SectionDefinition& overlay) : EnemyWorldTest(overlay) {
    stand_in(game::section03::fn::velm_object_create_group, [this](std::uint8_t*, guest_context* c) {
        group_headings.push_back(mem.u32(static_cast<std::uint32_t>(c->r[29]) + 16));
        c->r[2] = created;
    });
    made.work = kMadeWork;
    made.state = 1;
}

void StageObjectWorldTest::stand_in_floor_probe() {
    stand_in(game::section03::fn::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
        mem.set_f32(static_cast<std::uint32_t>(c->r[5]), first_height);
        mem.set_f32(static_cast<std::uint32_t>(c->r[6]), second_height);
        c->r[2] = second_applies;
    });
}

void StageObjectWorldTest::spawn_at(std::int16_t x, std::int16_t y, std::int16_t z, std::int16_t yaw,
                                    std::int16_t p5) const {
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.x = x;
    spawn.y = y;
    spawn.z = z;
    spawn.parameter[0] = yaw;
    spawn.parameter5 = p5;
}

void StageObjectWorldTest::contact(std::int32_t code, std::int32_t part) {
    mem.set_s32(game::section03::kContactCode, code);
    mem.set_s32(game::section03::kHitPart, part);
}

std::vector<test_support::RecordedCall> StageObjectWorldTest::recent(std::uint32_t address) const {
    const std::vector<test_support::RecordedCall> all = calls.calls();
    std::vector<test_support::RecordedCall> found;
    for (std::size_t n = since_; n < all.size(); ++n) {
        if (all[n].address == address) {
            found.push_back(all[n]);
        }
    }
    return found;
}

void StageObjectWorldTest::forget_calls() { since_ = calls.calls().size(); }

std::vector<std::uint32_t> StageObjectWorldTest::animations() const {
    std::vector<std::uint32_t> found;
    for (const auto& c : recent(game::section00::fn::velm_object_part_set_animation)) {
        found.push_back(c.args[2]);
    }
    return found;
}

bool StageObjectWorldTest::flag(std::uint32_t f) { return call(velm_event_flag_test, {f}).v0() != 0; }

void StageObjectWorldTest::set_flag(std::uint32_t f) { call(velm_event_flag_set, {f}); }

void StageObjectWorldTest::set_flags(std::initializer_list<std::uint32_t> set) {
    call(velm_event_flags_clear_all, {});
    for (const std::uint32_t f : set) {
        set_flag(f);
    }
}

}  // namespace stage_overlay_test
