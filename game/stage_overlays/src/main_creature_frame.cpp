// The main-creature overlays' shared frame: spawn with the gauge, the behaviour routine's dispatch
// and a beaten child's answer.
#include "game/stage_overlays/main_creature_frame.h"

#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/gauge.h"
#include "game/section03/object_creation.h"

namespace game::stage_overlays {

namespace {
// The gauge's colour in every main-creature section: red.
constexpr std::uint32_t kGaugeRed = 255;
}  // namespace

void main_creature_frame(const MainCreatureFrame& frame, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(frame.behaviour, frame.section_rom, frame.translated)) {
        return;
    }
    k.call()
        .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(k.work.hit_points.get())))
        .call_at(game::section03::fn::velm_gauge_set_value);
    if (frame.before_dispatch != nullptr) {
        frame.before_dispatch(k);
    }
    const std::int32_t state = k.object.state;
    if (state >= kStateFirst && state <= kMainCreatureStates && jump_table_has_case(k.mem(), frame.states, state - 1)) {
        if (const guest_func routine = frame.state_routines[static_cast<std::uint32_t>(state - 1)];
            routine != nullptr) {
            k.call().call(routine);
        }
    }
    if (frame.after_dispatch != nullptr) {
        frame.after_dispatch(k, state);
    }
}

bool main_creature_encounter_over(std::uint8_t* rdram, guest_context* ctx, std::uint32_t event_flag) {
    return GuestCall{rdram, ctx}.arg(event_flag).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
}

void open_main_creature_gauge(std::uint8_t* rdram, guest_context* ctx, std::uint32_t creature) {
    const GuestMemory mem{rdram};
    const velm_object_work work{mem, velm_object_record{mem, creature}.work};
    GuestCall{rdram, ctx}
        .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(work.hit_points.get())))
        .arg(kGaugeRed)
        .arg(0u)
        .arg(0u)
        .call_at(game::section03::fn::velm_gauge_open);
}

std::int32_t contact_part(GuestMemory mem) { return mem.s32(game::section03::kHitPart); }

std::uint32_t main_creature_child(const velm_object_work& work, std::int32_t n) {
    if (n < 0 || n >= velm_object_work::kLinks) {
        return 0;
    }
    return EnemyKind::pool_record(work.child[static_cast<std::uint32_t>(n)]);
}

std::uint32_t defeat_main_creature_child(const EnemyKind& k, std::int32_t n, bool keep_latch) {
    const std::uint32_t child = main_creature_child(k.work, n);
    if (child == 0) {
        return 0;
    }
    const velm_object_record record{k.mem(), child};
    const velm_object_work child_work{k.mem(), record.work};
    if (!keep_latch) {
        child_work.first_call = 0;
    }
    child_work.hit_flash = 0;
    record.state = kStateDefeated;
    k.call()
        .arg(k.object.address())
        .arg(static_cast<std::uint32_t>(n))
        .call_at(game::section03::fn::velm_object_detach_child);
    return child;
}

}  // namespace game::stage_overlays
