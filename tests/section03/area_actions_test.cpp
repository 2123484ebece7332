// The area actions, one table row per area for each dispatcher: which variants of an area's
// examinable objects have an action under which flags, and which message each action opens and
// which flags it marks; then the markers, the notices and the ambient sounds.
#include "game/section03/area_actions.h"
#include "game/section00/progress_record.h"
#include "game/section00/sound_interface.h"
#include "game/section01/functions.h"
#include "game/section01/game_state.h"
#include "game/section03/area_markers.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_pool.h"
#include "object_world_fixture.h"
#include "sound_stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace area_actions_test {

using namespace game::section03;
using section03_test::ObjectWorldTest;
namespace fn1 = game::section01::fn;

constexpr std::uint32_t kNoMessage = 0;

class AreaActionTest : public ObjectWorldTest {
protected:
    AreaActionTest() {
        stand_in(fn1::velm_message_open, [this](std::uint8_t*, guest_context* c) {
            opened.push_back(static_cast<std::uint32_t>(c->r[reg::a0]));
        });
        // Each message word holds an id that names its own address.
        for (std::uint32_t word = 0x801FCA5C; word < 0x801FD2AC; word += 4) {
            mem.set_u32(word, word ^ 0x5A000000u);
        }
    }
    static std::uint32_t id_of(std::uint32_t word) { return word == kNoMessage ? kNoMessage : word ^ 0x5A000000u; }

    void scene(std::int16_t area, const std::vector<std::int32_t>& flags) {
        for (std::int32_t w = 0; w < game::section00::kFlagWords; ++w) {
            state().flag_word(w) = 0;
        }
        for (const std::int32_t f : flags) {
            call(velm_event_flag_set, {static_cast<std::uint32_t>(f)});
        }
        state().current_area_number = area;
        opened.clear();
    }
    game::section00::velm_game_state state() const { return game::section00::velm_game_state{mem}; }
    bool flag(std::int32_t f) { return call(velm_event_flag_test, {static_cast<std::uint32_t>(f)}).v0() != 0; }
    std::uint32_t available(std::int16_t v) {
        return call(velm_s3_core_801EE220, {static_cast<std::uint32_t>(static_cast<std::int32_t>(v))}).v0();
    }
    void act(std::int16_t v) {
        call(velm_s3_core_801EE4DC, {static_cast<std::uint32_t>(static_cast<std::int32_t>(v))});
    }

    std::vector<std::uint32_t> opened;
};

struct PredicateCase {
    std::int16_t area, v;
    std::vector<std::int32_t> flags;
    bool available;
};

const std::vector<PredicateCase> kPredicateCases = {
    {150, 1, {3}, true},       {150, 1, {3, 4}, false},   {150, 2, {3, 4}, true}, {150, 2, {3, 126}, false},
    {150, 1, {}, false},       {159, 1, {}, true},        {160, 1, {22}, false},  {160, 2, {}, false},
    {162, 1, {32}, true},      {162, 1, {32, 34}, false}, {165, 1, {}, true},     {165, 1, {30}, false},
    {169, 7, {}, true},        {173, 1, {}, true},        {212, 1, {126}, false}, {237, 1, {}, true},
    {285, 2, {}, false},       {185, 1, {}, true},        {186, 1, {122}, false}, {189, 9, {}, true},
    {189, 1, {126}, false},    {200, 2, {}, true},        {200, 3, {}, false},    {200, 1, {50}, false},
    {205, 1, {}, true},        {205, 2, {58}, false},     {205, 1, {126}, false}, {206, 1, {}, true},
    {209, 2, {}, true},        {209, 2, {61}, false},     {210, 1, {59}, false},  {232, 1, {}, true},
    {233, 1, {123}, false},    {236, 1, {}, true},        {250, 1, {87}, true},   {250, 2, {78}, true},
    {250, 2, {}, false},       {250, 2, {78, 87}, false}, {251, 3, {}, true},     {251, 2, {88}, false},
    {251, 1, {89}, false},     {254, 2, {96}, true},      {254, 1, {96}, false},  {256, 1, {97}, true},
    {256, 1, {97, 98}, false}, {256, 2, {101}, false},    {268, 1, {}, true},     {268, 1, {124}, false},
    {276, 1, {108}, false},    {277, 1, {}, true},        {281, 2, {}, true},     {281, 1, {111}, false},
    {295, 2, {}, true},        {295, 1, {125}, false},    {301, 1, {}, true},     {301, 2, {}, false},
    {149, 1, {}, false},       {302, 1, {}, false},       {151, 1, {}, false},    {300, 1, {}, false},
};

TEST_F(AreaActionTest, EachAreasPredicateAnswersByItsVariantAndFlags) {
    for (const PredicateCase& c : kPredicateCases) {
        SCOPED_TRACE(std::to_string(c.area) + " variant " + std::to_string(c.v));
        scene(c.area, c.flags);
        EXPECT_EQ(available(c.v), c.available ? 1u : 0u);
    }
}

struct ActionCase {
    std::int16_t area, v;
    std::vector<std::int32_t> flags;
    std::uint32_t message_word;
    std::int32_t marks = -1;
};

const std::vector<ActionCase> kActionCases = {
    {150, 2, {}, 0x801FCA5C + 8, 5}, {150, 6, {}, 0x801FCA5C + 24},    {159, 1, {}, 0x801FCB68},
    {159, 2, {}, kNoMessage},        {162, 1, {}, 0x801FCBF8},         {162, 1, {34}, 0x801FCBFC},
    {162, 1, {32, 34}, kNoMessage},  {165, 1, {}, 0x801FCC2C},         {169, 1, {14}, 0x801FCB20},
    {169, 1, {10, 14}, 0x801FCB24},  {169, 1, {}, 0x801FCB1C},         {169, 2, {16}, 0x801FCB2C},
    {169, 2, {}, 0x801FCB28},        {169, 3, {}, 0x801FCB30},         {169, 4, {}, 0x801FCB34},
    {169, 5, {}, kNoMessage},        {173, 1, {}, 0x801FCC4C},         {185, 1, {}, 0x801FCC68},
    {186, 1, {}, 0x801FCC90},        {189, 3, {}, 0x801FCCA0 + 12},    {200, 1, {}, 0x801FCCEC + 4, 49},
    {205, 1, {58}, 0x801FCD50},      {205, 1, {}, 0x801FCD48},         {205, 2, {}, 0x801FCD4C},
    {206, 5, {}, 0x801FCD74},        {209, 1, {}, 0x801FCDA8 + 4, 62}, {210, 2, {}, 0x801FCDD4 + 8},
    {212, 1, {}, 0x801FCE10 + 4},    {232, 3, {}, 0x801FCE3C},         {233, 1, {}, 0x801FCE58},
    {236, 1, {}, 0x801FCE80},        {237, 2, {}, 0x801FCE84 + 8},     {250, 1, {83}, 0x801FD080},
    {250, 1, {}, 0x801FD07C},        {250, 3, {}, 0x801FD084},         {251, 2, {}, 0x801FCEE8 + 8},
    {254, 1, {87, 95}, 0x801FCF80},  {254, 1, {95, 94}, 0x801FCF7C},   {254, 1, {94}, 0x801FCF78},
    {254, 1, {}, 0x801FCF74},        {254, 2, {}, 0x801FCF84},         {256, 1, {}, 0x801FD020},
    {256, 2, {100, 80}, 0x801FD02C}, {256, 2, {80}, 0x801FD028},       {256, 2, {100}, 0x801FD024},
    {268, 1, {}, 0x801FD09C + 4},    {276, 1, {}, 0x801FD0B0},         {277, 1, {}, 0x801FD0D0},
    {281, 2, {}, 0x801FD138 + 8},    {285, 1, {}, 0x801FD15C + 4},     {295, 2, {}, 0x801FD190 + 8},
    {301, 4, {}, 0x801FD1C0},        {160, 1, {}, 0x801FCB84},         {170, 1, {}, kNoMessage},
    {302, 1, {}, kNoMessage},
};

TEST_F(AreaActionTest, EachAreasActionOpensItsMessageAndMarksItsFlag) {
    for (const ActionCase& c : kActionCases) {
        SCOPED_TRACE(std::to_string(c.area) + " variant " + std::to_string(c.v));
        scene(c.area, c.flags);
        act(c.v);
        EXPECT_EQ(opened, c.message_word == kNoMessage ? std::vector<std::uint32_t>{}
                                                       : std::vector<std::uint32_t>{id_of(c.message_word)});
        if (c.marks >= 0) {
            EXPECT_TRUE(flag(c.marks));
        }
    }
    scene(160, {});
    state().item_count(6) = 2;
    act(1);
    EXPECT_EQ(opened, std::vector<std::uint32_t>{id_of(0x801FCB88)}) << "with item 6 in hand";
}

TEST_F(AreaActionTest, Area150sFirstVariantGoesOnceItsFlagIsSetTheSecondStays) {
    scene(150, {3});
    ASSERT_EQ(available(1), 1u);
    act(1);
    EXPECT_TRUE(flag(4));
    EXPECT_EQ(available(1), 0u);
    ASSERT_EQ(available(2), 1u);
    act(2);
    EXPECT_TRUE(flag(5));
    EXPECT_EQ(available(2), 1u);
}

class MarkerTest : public AreaActionTest {
protected:
    MarkerTest() {
        for (const auto& [k, at] :
             {std::pair{71, 0x801FD1C4u}, std::pair{74, 0x801FD218u}, std::pair{75, 0x801FD2ACu}}) {
            const std::vector<std::uint16_t> values = objects({object(static_cast<std::uint16_t>(k))});
            for (std::size_t i = 0; i < values.size(); ++i) {
                mem.set_u16(at + 2 * static_cast<std::uint32_t>(i), values[i]);
            }
        }
        velm_spawn_context{mem, kSpawnContext}.spawn_point = -1;
    }
    void spawn(std::int16_t kind, std::int16_t parameter_a, std::int16_t parameter_d, guest_func routine) {
        const velm_spawn_context spawn{mem, kSpawnContext};
        spawn.kind = kind;
        spawn.x = 100;
        spawn.y = 40;
        spawn.z = -20;
        spawn.parameter[1] = parameter_a;
        spawn.parameter5 = parameter_d;
        call(routine);
    }
    std::int32_t live_of_kind(std::int16_t k) const {
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < 60; ++slot) {
            if (record(slot).state != 0 && work(slot).kind == k) {
                return slot;
            }
        }
        return -1;
    }
    void examine(std::int32_t slot, guest_func contact) {
        mem.set_u32(kCurrentObject, record(slot).address());
        mem.set_u32(kCurrentWork, record(slot).work);
        mem.set_s32(kContactCode, kContactExamined);
        call(contact);
    }
};

TEST_F(MarkerTest, AMarkerWhoseAreaHasNoActionForItsVariantIsNotCreated) {
    scene(165, {30});
    spawn(71, 0, 1, velm_area_marker_spawn);
    EXPECT_EQ(live_of_kind(71), -1);
    scene(165, {});
    spawn(74, 7, 1, velm_area_marker_spawn);
    const std::int32_t slot = live_of_kind(74);
    ASSERT_NE(slot, -1);
    EXPECT_EQ(mem.s16(record(slot).work + 0x44), 1);
    EXPECT_EQ(mem.s16(record(slot).work + 0x42), 7);
}

TEST_F(MarkerTest, ExaminingAMarkerRunsTheActionOncePerVisitToItsExaminedState) {
    scene(165, {});
    spawn(71, 0, 1, velm_area_marker_spawn);
    const std::int32_t slot = live_of_kind(71);
    ASSERT_NE(slot, -1);
    work(slot).first_call = 1;
    examine(slot, velm_area_marker_contact);
    EXPECT_EQ(record(slot).state, kMarkerExamined);
    EXPECT_EQ(work(slot).first_call, 0);
    EXPECT_EQ(opened, std::vector<std::uint32_t>{id_of(0x801FCC2C)});
    examine(slot, velm_area_marker_contact);
    EXPECT_EQ(opened.size(), 1u) << "already examined";
    mem.set_s32(kContactCode, kContactTouched);
    record(slot).state = 1;
    call(velm_area_marker_contact);
    EXPECT_EQ(opened.size(), 1u) << "only B examines";
}

TEST_F(MarkerTest, ANoticeShowsTheEntryOfItsParameterAndNothingPastItsAreasTable) {
    struct Case {
        std::int16_t area, d;
        std::uint32_t word;
    };
    const Case cases[] = {
        {165, 0, 0x801FD25C},      {165, 1, 0x801FD25C}, {165, 3, 0x801FD25C + 8}, {165, 6, 0x801FD25C + 20},
        {281, 2, 0x801FD2A4 + 4},  {281, 3, kNoMessage}, {169, 32767, kNoMessage}, {150, 1, kNoMessage},
        {251, 5, 0x801FD290 + 16}, {250, 4, kNoMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + " parameter " + std::to_string(c.d));
        scene(c.area, {});
        velm_spawn_context{mem, kSpawnContext}.kind = 75;
        spawn(75, 0, c.d, velm_notice_spawn);
        const std::int32_t slot = live_of_kind(75);
        ASSERT_NE(slot, -1);
        examine(slot, velm_notice_contact);
        EXPECT_EQ(opened,
                  c.word == kNoMessage ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{id_of(c.word)});
        call(velm_object_destroy_with_drop, {record(slot).address()});
    }
}

TEST_F(MarkerTest, AmbientSoundsPlayByTheArea) {
    const section03_test::SoundStage sound{mem};
    struct Case {
        std::int16_t area;
        std::vector<std::int32_t> flags;
        std::int32_t effect;
    };
    const Case cases[] = {{185, {}, 251}, {188, {}, 251}, {205, {}, 257}, {206, {}, 257},
                          {189, {}, -1},  {204, {}, -1},  {207, {}, -1},  {169, {}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        scene(c.area, c.flags);
        mem.set_s32(game::section00::kEffectSlots + 4, -1);
        call(velm_area_ambient_update);
        EXPECT_EQ(mem.s32(game::section00::kEffectSlots + 4), c.effect);
    }
}

}  // namespace area_actions_test
