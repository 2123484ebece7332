// The main creature's spawn and message routine: its risers, its weak points that break after two
// hits, the phases that start at exactly 15 and 10 hit points, the sprite variant and the hits its
// children take; and the kind table that finds every kind in this overlay.
#include "game/section35/creature.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/object_kinds.h"
#include "game/section35/kind_table.h"
#include "section35_world.h"

#include <cstdint>

namespace section35_creature_test {
namespace {

using namespace section35_test;
using namespace game::section35;

TEST(Section35Kinds, TheEncounterIsFoundInSlotAWithTheOverlaysAddress) {
    for (const std::int16_t kind : {428, 429, 430, 431, 432, 433, 434}) {
        const auto found = game::find_object_kind(kind);
        ASSERT_TRUE(found.has_value()) << kind;
        EXPECT_EQ(found->section, 35u) << kind;
        EXPECT_EQ(found->section_rom, kRomAddress) << kind;
    }
    EXPECT_EQ(game::find_object_kind(428)->routines.per_frame, 0x80220EACu);
    EXPECT_EQ(game::find_object_kind(430)->routines.contact, 0x8021DB30u);
    EXPECT_EQ(game::find_object_kind(433)->routines.spawn, 0x8021E1C0u);
}

TEST(Section35Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section35_definition());
}

class Section35Creature : public Section35World {
protected:
    Section35Creature() {
        work.hit_flash = 0;
        creature().weak_point_a = 2.0f;
        creature().weak_point_b = 2.0f;
        creature().hit_points = 18;
    }
};

TEST_F(Section35Creature, TheSpawnMakesTheCreatureWithTwoImmuneRisersUnderTheFloor) {
    const velm_object_record made{mem, stage_overlay_test::child_pool::kGroupRecord};
    made.work = 0x80530000;
    mem.fill(0x80530000, 0, 0xF4);
    velm_object_work{mem, 0x80530000}.hit_points = 23;
    for (std::uint32_t i = 0; i < 15; ++i) {
        velm_object_work{mem, 0x80530000}.child[i] = -1;
    }
    mem.set_s16(game::section03::kSpawnContext + 2, 11);
    mem.set_s16(game::section03::kSpawnContext + 4, -7);
    mem.set_s16(game::section03::kSpawnContext + 6, 305);
    mem.set_s16(game::section03::kSpawnContext + 8, 90);
    call().call_at(fn::velm_s35_creature_spawn);

    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kCreatureList);
    EXPECT_EQ(groups[0].x, 11.0f);
    EXPECT_EQ(groups[0].y, -7.0f);
    EXPECT_EQ(groups[0].z, 305.0f);
    EXPECT_EQ(groups[0].yaw, 90.0f);
    const velm_s35_creature_work w{mem, 0x80530000};
    EXPECT_EQ(w.weak_point_a, 2.0f);
    EXPECT_EQ(w.weak_point_b, 2.0f);
    const auto gauge = calls_to(fn3::velm_gauge_open);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0].args[0], 23u);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0].args[2], kPart2Scripts);
    EXPECT_EQ(scripts[1].args[2], kPart3Scripts);
    EXPECT_EQ(scripts[2].args[2], kPart4Scripts);
    ASSERT_EQ(created.size(), 2u);
    const float xs[] = {250.0f, -250.0f};
    for (std::uint32_t n = 0; n < 2; ++n) {
        EXPECT_EQ(created[n].index, n);
        EXPECT_EQ(created[n].list, kRiserList);
        EXPECT_EQ(created[n].x, xs[n]);
        EXPECT_EQ(created[n].y, -250.0f);
        EXPECT_EQ(created[n].z, -250.0f);
        const std::uint32_t riser = game::section03::object_record_address(w.riser[n]);
        EXPECT_EQ(work_at(riser).contact_handling, 1) << n;
    }
}

TEST_F(Section35Creature, NoEncounterStartsOnceItsEventFlagIsSet) {
    call().arg(124u).call_at(game::section01::fn::velm_event_flag_set);
    call().call_at(fn::velm_s35_creature_spawn);
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(calls_to(fn3::velm_gauge_open).empty());
}

TEST_F(Section35Creature, EachWeakPointBreaksOnceAfterTwoHitsWithItsEffectAndNode) {
    struct Case {
        std::int16_t part;
        float local_x;
        std::uint32_t node;
    };
    for (const Case c : {Case{14, -41.0f, 12}, Case{15, 110.0f, 13}}) {
        effects.clear();
        attached.clear();
        creature().weak_point_a = 2.0f;
        creature().weak_point_b = 2.0f;
        creature().struck_part = c.part;
        const GuestField<float>& hits = c.part == 14 ? creature().weak_point_a : creature().weak_point_b;
        tell(1);
        EXPECT_EQ(hits, 1.0f);
        EXPECT_TRUE(effects.empty());
        tell(1);
        tell(1);
        EXPECT_EQ(hits, 0.0f) << c.part;
        EXPECT_EQ(work.hit_flash, 30);
        ASSERT_EQ(effects.size(), 1u) << c.part;
        EXPECT_EQ(effects[0].x, 120.0f + c.local_x);
        EXPECT_EQ(effects[0].y, 40.0f + 225.0f);
        EXPECT_EQ(effects[0].z, -80.0f + 30.0f);
        EXPECT_EQ(effects[0].scale, 2.5f);
        EXPECT_EQ(effects[0].sound, 210u);
        ASSERT_EQ(attached.size(), 1u);
        EXPECT_EQ(attached[0].slot, 0u);
        EXPECT_EQ(attached[0].other, 1u);
        EXPECT_EQ(attached[0].node, c.node);
        EXPECT_EQ(attached[0].mesh, 0u);
    }
}

TEST_F(Section35Creature, PhasesStartOnlyAtExactlyFifteenAndTenHitPoints) {
    struct Case {
        std::int16_t hit_points;
        std::int16_t phase;
        std::uint32_t byte_15;
        std::int16_t phase_after;
        std::int16_t cycle_after;
    };
    const Case cases[] = {
        {15, 0, 0, 1, 2}, {15, 0, 3, 1, 0}, {16, 0, 0, 0, 9}, {14, 0, 0, 0, 9}, {10, 0, 0, 0, 9},
        {10, 1, 0, 2, 0}, {11, 1, 0, 1, 9}, {15, 1, 0, 1, 9}, {10, 2, 0, 2, 9},
    };
    for (const Case& c : cases) {
        creature().hit_points = c.hit_points;
        creature().phase = c.phase;
        creature().cycle = 9;
        game_byte_15 = c.byte_15;
        tell(1);
        EXPECT_EQ(creature().phase, c.phase_after) << c.hit_points << " " << c.phase;
        EXPECT_EQ(creature().cycle, c.cycle_after) << c.hit_points << " " << c.phase;
    }
}

TEST_F(Section35Creature, TheHitThatLeavesFiveSwitchesTheSpriteVariant) {
    for (const std::int16_t from : {0, 2}) {
        forget_calls();
        creature().hit_points = 5;
        creature().sprite_variant = from;
        tell(1);
        const std::int16_t to = from == 0 ? 2 : 0;
        EXPECT_EQ(creature().sprite_variant, to);
        const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
        ASSERT_EQ(scripts.size(), 3u);
        EXPECT_EQ(scripts[0].args[2], kPart2Scripts + 12u * static_cast<std::uint32_t>(to));
        EXPECT_EQ(scripts[1].args[2], kPart3Scripts + 12u * static_cast<std::uint32_t>(to));
        EXPECT_EQ(scripts[2].args[2], kPart4Scripts + 12u * static_cast<std::uint32_t>(to));
    }
    forget_calls();
    creature().hit_points = 6;
    tell(1);
    EXPECT_TRUE(calls_to(fn0::velm_object_part_start_sprite_anim).empty());
}

TEST_F(Section35Creature, ChildrenAreFlashedAndBeatenThroughTheCreature) {
    const auto [r0, r1] = give_risers();
    const velm_object_record riser1{mem, r1};
    tell(1, 1);
    EXPECT_EQ(work_at(r1).hit_flash, 30);
    EXPECT_EQ(work_at(r0).hit_flash, 0);
    EXPECT_EQ(work.hit_flash, 0);
    work_at(r1).first_call = 1;
    tell(0, 1);
    EXPECT_EQ(riser1.state, 10);
    EXPECT_EQ(work_at(r1).hit_flash, 0);
    EXPECT_EQ(work_at(r1).first_call, 1);
    ASSERT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child)[0].args[1], 1u);
    // An entry already gone, a part word past the list and codes 2 and 3 change nothing.
    forget_calls();
    work.child[1] = -1;
    tell(0, 1);
    tell(0, 40);
    tell(2);
    tell(3);
    EXPECT_TRUE(calls_to(fn3::velm_object_detach_child).empty());
    EXPECT_EQ(object.state, 1);
}

TEST_F(Section35Creature, TheKillingHitFinishesTheCreatureAndSetsBothRisersLoose) {
    give_risers();
    work.hit_flash = 12;
    work.first_call = 1;
    object.state = kRiserAttack;
    tell(0);
    EXPECT_EQ(object.state, kFinish);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(calls_to(fn3::velm_player_contact_clear_flash).size(), 1u);
    const auto detached = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(detached.size(), 2u);
    EXPECT_EQ(detached[0].args[1], 0u);
    EXPECT_EQ(detached[1].args[1], 1u);
}

}  // namespace
}  // namespace section35_creature_test
