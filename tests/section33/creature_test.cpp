// Section 33's main creature: its kind rows, the entry hook's offer, its spawn held back by its
// event flag, its answers to hits, the watch's choice of attack and its side windows, the fan's
// volley, and the finish the beaten flag starts.
// The world first: the entry hook contract builds on its fixture.
#include "section33_world.h"

#include "../section00/trig_constants.h"
#include "../stage_overlays/entry_hook_contract.h"
#include "game/object_kinds.h"
#include "game/section00/math.h"
#include "game/section01/game_state.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section33_test {
namespace {

using namespace game::section33;

TEST(Section33Kinds, TheRowsAreTheEnemyTablesRows) {
    struct Row {
        std::int16_t kind;
        std::uint32_t behaviour;
        std::uint32_t message;
    };
    const Row rows[] = {
        {399, 0x8021EB4C, 0x8021D7EC}, {400, 0x8021EDF0, 0x8021ED1C}, {401, 0x8021F140, 0x8021EE4C},
        {402, 0x8021F464, 0x8021F2C8}, {403, 0x8021FD84, 0x8021F4C0}, {404, 0x8021FE94, 0x8021FE28},
        {405, 0x802203BC, 0x8021FED0}, {406, 0x80220654, 0x80220460}, {407, 0x802208D8, 0x802206B0},
        {408, 0x80220A14, 0x80220934}, {409, 0x80220B28, 0x80220AC8},
    };
    for (const Row& r : rows) {
        const auto found = game::find_object_kind(r.kind);
        ASSERT_TRUE(found.has_value()) << r.kind;
        EXPECT_EQ(found->section, 33u) << r.kind;
        EXPECT_EQ(found->section_rom, 0xF5200u) << r.kind;
        EXPECT_EQ(found->routines.per_frame, r.behaviour) << r.kind;
        EXPECT_EQ(found->routines.contact, r.message) << r.kind;
    }
    EXPECT_EQ(game::find_object_kind(399)->routines.spawn, 0x8021D6D0u);
}

class Section33Creature : public stage_overlay_test::EntryHookContractTest<Section33World> {
protected:
    // The watch with its animation at a loop's end when `ended`, the player straight ahead.
    void watch(std::int16_t hit_points, std::int16_t choice, bool ended = true) {
        object.state = creature_state::kWatch;
        work.first_call = 1;
        work.hit_points = hit_points;
        work.counter[creature_word::kChoice] = choice;
        this->ended = ended ? 1 : 0;
        tick();
    }
};

TEST_F(Section33Creature, ATakenOfferChangesNothing) {
    enter(creature_state::kWatch);
    expect_a_taken_offer_changes_nothing(fn33::velm_s33_remaining_8021EB4C, kRomAddress);
}

TEST_F(Section33Creature, TheSpawnWaitsForItsEventFlagToBeClear) {
    call(velm_event_flag_set, {kEncounterFlag});
    call().call_at(fn33::velm_s33_creature_spawn);
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(calls_to(fn3::velm_gauge_open).empty());

    call(velm_event_flags_clear_all, {});
    mem.set_s16(kBeatenFlag, 1);
    call().call_at(fn33::velm_s33_creature_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kCreatureList);
    EXPECT_EQ(group_work(0).contact_handling, 1);
    EXPECT_EQ(mem.s16(kBeatenFlag), 0);
    ASSERT_EQ(calls_to(fn3::velm_gauge_open).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_gauge_open)[0].args[1], 255u);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).size(), 4u);
}

TEST_F(Section33Creature, TheWatchChoosesItsAttackByHitPointsAndCounter) {
    struct Case {
        std::int16_t hit_points;
        std::int16_t choice;
        std::uint32_t draw;
        std::int32_t state;
        std::int16_t choice_after;
    };
    const Case cases[] = {
        {5, 0, 0, 7, 0},  {5, 1, 1, 7, 1},  {5, 2, 1, 7, 2},  {5, 2, 0, 7, 2},  {6, 0, 0, 7, 1},  {6, 1, 0, 6, 2},
        {6, 2, 1, 7, 0},  {6, 2, 0, 6, 0},  {13, 0, 1, 7, 1}, {13, 1, 1, 6, 2}, {13, 2, 1, 7, 0}, {13, 2, 0, 6, 0},
        {14, 0, 0, 5, 1}, {14, 1, 0, 6, 2}, {14, 2, 1, 5, 0}, {14, 2, 0, 6, 0},
    };
    for (const Case& c : cases) {
        draws.clear();
        draw = c.draw;
        watch(c.hit_points, c.choice);
        EXPECT_EQ(object.state, c.state) << c.hit_points << " " << c.choice << " " << c.draw;
        EXPECT_EQ(work.counter[creature_word::kChoice], c.choice_after) << c.hit_points << " " << c.choice;
        EXPECT_EQ(draws.size(), c.hit_points >= 6 && c.choice == 2 ? 1u : 0u) << c.hit_points << " " << c.choice;
        EXPECT_EQ(work.first_call, 0);
    }
}

TEST_F(Section33Creature, ThePlayerBesideItStartsTheSideAttackInclusively) {
    struct Case {
        float bearing;
        std::int32_t state;
        std::int16_t side;
    };
    const Case cases[] = {{80.0f, 4, 7}, {100.0f, 4, 7}, {90.0f, 4, 7},  {260.0f, 4, 8}, {280.0f, 4, 8},
                          {79.9f, 2, 0}, {100.1f, 2, 0}, {259.9f, 2, 0}, {280.1f, 2, 0}, {0.0f, 2, 0}};
    player_angle = 0.0f;
    for (const Case& c : cases) {
        object.rotation_y = c.bearing;
        work.counter[creature_word::kStep] = 0;
        watch(14, 0, false);
        EXPECT_EQ(object.state, c.state) << c.bearing;
        EXPECT_EQ(work.counter[creature_word::kStep], c.side) << c.bearing;
    }
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{7, 7, 7, 8, 8}));
}

TEST_F(Section33Creature, ACounterAttackRequestStartsTheShotBeforeTheSideTest) {
    object.rotation_y = 90.0f;
    work.counter[creature_word::kCounterAttack] = 1;
    watch(14, 0);
    EXPECT_EQ(object.state, creature_state::kShotAttack);
    EXPECT_EQ(work.counter[creature_word::kCounterAttack], 0);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{10});
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{272});
}

TEST_F(Section33Creature, TheShotAttackFiresOneAimedShotAtFrame30OfItsSecondAnimation) {
    object.x = 5.0f;
    object.y = 7.0f;
    object.z = 9.0f;
    object.rotation_y = 0.0f;
    turned = 0.0f;
    animation_time = 30.0f;
    // The creature's frame turns by the game's own sine and cosine.
    section00_test::plant_trig_constants(mem);
    enter(creature_state::kShotAttack);
    tick();
    EXPECT_TRUE(groups.empty()) << "frame 30 of the roar does not count";
    ended = 1;
    tick();
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{5});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kAimedShotList);
    EXPECT_EQ(groups[0].x, 5.0f);
    EXPECT_EQ(groups[0].y, 177.0f);
    // 60 ahead through the game's cosine of 0, which the model library's rotation takes.
    EXPECT_EQ(groups[0].z, 9.0f + 60.0f * call_f(velm_cosf, 0.0f));
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{217});
    EXPECT_EQ(calls_to(fn0::velm_object_set_rotation_axis_order).size(), 1u);
    tick();
    EXPECT_EQ(object.state, creature_state::kWatch) << "the shot's animation ended";
    EXPECT_EQ(groups.size(), 2u) << "the frame is tested while the step is 1";
}

TEST_F(Section33Creature, TheSpinnersAreMadeOnlyIntoFreeEntries) {
    animation_time = 156.0f;
    const std::uint32_t taken = make_child(object, 1);
    enter(creature_state::kSpinnerAttack);
    tick();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 2u);
    EXPECT_EQ(created[0].list, kSpinnerList);
    EXPECT_EQ(work_of(child(2)).counter[0], 1) << "held on the second side";
    EXPECT_EQ(child(1).address(), taken);
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{260});
}

TEST_F(Section33Creature, TheFallerAttackWaitsForItsFallersUnlessBeaten) {
    ended = 1;
    enter(creature_state::kFallerAttack);
    tick();
    ASSERT_EQ(created.size(), 5u);
    for (std::uint32_t n = 1; n <= 5; ++n) {
        EXPECT_EQ(created[n - 1].index, n);
        EXPECT_EQ(created[n - 1].list, kFallerList);
        EXPECT_EQ(work_of(child(n)).counter[kToldIndexWord], static_cast<std::int16_t>(n));
    }
    EXPECT_EQ(work.counter[creature_word::kWait], 1);
    for (int f = 0; f < 5; ++f) {
        tick();
    }
    EXPECT_EQ(work.counter[creature_word::kStep], 1) << "held while the fallers are out";
    mem.set_s16(kBeatenFlag, 1);
    tick();
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 5u) << "the third step detaches them";
    tick();
    EXPECT_EQ(object.state, creature_state::kWatch);
}

TEST_F(Section33Creature, TheFanVolleyIndexesItsThirteenShotsAroundTheLimit) {
    // With the limit 7 exactly, i = 7 is no longer below it.
    mem.set_f64(kFanIndexLimit, 7.0);
    animation_time = 132.0f;
    enter(creature_state::kFanAttack);
    tick();
    ASSERT_EQ(groups.size(), 13u);
    const std::int16_t expected[] = {0, 1, 2, 3, 4, 5, 6, -6, -5, -4, -3, -2, -1};
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(groups[i].list, kFanShotList);
        EXPECT_EQ(group_work(i).counter[creature_word::kCounterAttack], expected[i]) << i;
    }
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{260});
    // No volley off the frame; back to the watch at the animation's end.
    animation_time = 131.0f;
    ended = 1;
    tick();
    EXPECT_EQ(groups.size(), 13u);
    EXPECT_EQ(object.state, creature_state::kWatch);
}

TEST_F(Section33Creature, TheBeatenFlagEndsTheCompanionAndStartsTheFinishInTheWatch) {
    const velm_object_record companion_record{mem, game::section03::object_record_address(55)};
    companion_record.state = 1;
    companion_record.work = 0x80570000;
    const velm_object_work companion_work{mem, 0x80570000};
    companion_work.first_call = 1;
    companion = companion_record.address();
    object.x = 10.0f;
    object.y = 20.0f;
    object.z = 30.0f;
    object.rotation_y = 33.0f;
    player_angle = 33.0f;
    turned = 33.0f;
    // Beaten in an attack: it finishes the attack first.
    hit(0, -1);
    EXPECT_EQ(mem.s16(kBeatenFlag), 1);
    EXPECT_EQ(calls_to(fn3::velm_player_contact_clear_flash).size(), 1u);
    enter(creature_state::kFanAttack);
    animation_time = 1.0f;
    tick();
    EXPECT_EQ(object.state, creature_state::kFanAttack);
    watch(10, 0, false);
    EXPECT_EQ(companion_record.state, 10);
    EXPECT_EQ(companion_work.first_call, 0);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{272, 253}));
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{9});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kEndingList);
    EXPECT_EQ(groups[0].x, 10.0f);
    EXPECT_EQ(groups[0].y, 20.0f);
    EXPECT_EQ(groups[0].yaw, 33.0f);
    EXPECT_EQ(object.state, creature_state::kFinish);
    ended = 0;
    tick();
    EXPECT_EQ(destroyed(), 0u);
    ended = 1;
    tick();
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(Section33Creature, HitsAnswerByContactTypeAndTheGuard) {
    mem.set_f64(kHitScriptHighAbove, 14.0);
    mem.set_f64(kHitScriptMiddleAbove, 7.0);
    struct Case {
        std::int16_t hit_points;
        std::int16_t contact_type;
        std::uint32_t script;
        std::int16_t request;
    };
    const Case cases[] = {{15, 8, kHitScriptHigh, 1},
                          {14, 6, kHitScriptMiddle, 0},
                          {8, 6, kHitScriptMiddle, 0},
                          {7, 8, kHitScriptLow, 1}};
    for (const Case& c : cases) {
        work.hit_points = c.hit_points;
        work.contact_type = c.contact_type;
        work.counter[creature_word::kCounterAttack] = 0;
        work.hit_flash = 0;
        const std::size_t before = scripts_in(3).size();
        hit(1, -1);
        EXPECT_EQ(work.hit_flash, 30);
        ASSERT_EQ(scripts_in(3).size(), before + 1);
        EXPECT_EQ(scripts_in(3).back(), c.script) << c.hit_points;
        EXPECT_EQ(work.counter[creature_word::kCounterAttack], c.request) << c.hit_points;
    }
    EXPECT_EQ(scripts_in(5), (std::vector<std::uint32_t>{kCounterScript, kCounterScript}));
    // The guard pulses only from its idle state; its last hit ends it and the creature's immunity.
    const velm_object_record guard{mem, make_child(object, 0)};
    guard.state = 3;
    hit(1, 0);
    EXPECT_EQ(guard.state, 3);
    guard.state = 2;
    hit(1, 0);
    EXPECT_EQ(guard.state, 3);
    EXPECT_EQ(work_of(guard).first_call, 0);
    work.contact_handling = 1;
    hit(0, 0);
    EXPECT_EQ(guard.state, 10);
    EXPECT_EQ(work.contact_handling, 0);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    EXPECT_EQ(object.state, 1) << "the creature's own state is the watch's to change";
}

}  // namespace
}  // namespace section33_test
