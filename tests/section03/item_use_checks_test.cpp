// Whether each item kind can be used: one table over all 72 kinds' check routines, a usable scene
// of each and the scenes at the edges of its conditions, then the checks that change the game
// state or the item-use state themselves.
#include "game/section03/item_use.h"
#include "game/section03/player_records.h"
#include "item_use_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace item_use_checks_test {

using namespace game::section03;
using section03_test::ItemUseTest;

struct Placed {
    std::int16_t kind;
    float distance;
    std::int32_t state = 1;
};

struct Scene {
    std::int16_t area = 100;
    std::vector<std::int32_t> flags{};
    std::vector<Placed> objects{};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::uint32_t floor = 0;
    std::int8_t health = 10;
    bool fallen_member = false;
};

struct CheckCase {
    std::uint32_t kind;
    const char* what;
    Scene scene;
    bool usable;
};

const std::vector<CheckCase> kCheckCases = {
    {0, "health below the maximum", {.health = 9}, true},
    {0, "health at the maximum", {}, false},
    {1, "health below the maximum", {.health = 9}, true},
    {2, "a present member without health", {.fallen_member = true}, true},
    {2, "everyone standing", {}, false},
    {5, "389 waiting", {.objects = {{389, 149.0f, 3}}}, true},
    {5, "389 not waiting", {.objects = {{389, 100.0f, 1}}}, false},
    {5, "390 after a 389 that does not qualify", {.objects = {{389, 100.0f, 1}, {390, 100.0f}}}, true},
    {5, "387 out of reach", {.objects = {{387, 150.0f}}}, false},
    {6, "580", {.objects = {{580, 299.0f}}}, true},
    {6, "580 out of reach", {.objects = {{580, 301.0f}}}, false},
    {8, "485 before its reaction", {.objects = {{485, 100.0f, 99}}}, true},
    {8, "485 reacting", {.objects = {{485, 100.0f, 100}}}, false},
    {9, "529", {.objects = {{529, 299.0f}}}, true},
    {9, "no 529", {}, false},
    {10, "529", {.objects = {{529, 299.0f}}}, true},
    {11, "486", {.objects = {{486, 149.0f}}}, true},
    {11, "486 reacting", {.objects = {{486, 149.0f, 100}}}, false},
    {12, "the corner of the place", {.area = 254, .x = 3400.0f, .y = -3300.0f, .z = 1500.0f}, true},
    {12, "flag 96 set", {.area = 254, .flags = {96}, .x = 3700.0f, .y = -2500.0f, .z = 1200.0f}, false},
    {12, "past the place", {.area = 254, .x = 3701.0f, .y = -2500.0f, .z = 1200.0f}, false},
    {13, "24", {.objects = {{24, 199.0f}}}, true},
    {13, "24 out of reach", {.objects = {{24, 201.0f}}}, false},
    {15, "582", {.objects = {{582, 149.0f}}}, true},
    {16, "24", {.objects = {{24, 199.0f}}}, true},
    {17, "flags 93, 84, 44 and 28", {.flags = {93, 84, 44}, .objects = {{28, 199.0f}}}, true},
    {17, "flag 44 clear", {.flags = {93, 84}, .objects = {{28, 199.0f}}}, false},
    {22, "area 186 on the exit floor", {.area = 186, .floor = 247}, true},
    {22, "area 271 off the exit floor", {.area = 271, .floor = 246}, false},
    {23, "581", {.objects = {{581, 299.0f}}}, true},
    {24, "area 297 on the exit floor", {.area = 297, .floor = 247}, true},
    {24, "area 299 on the exit floor", {.area = 299, .floor = 247}, false},
    {25, "area 276", {.area = 276}, true},
    {25, "area 276, flag 104 set", {.area = 276, .flags = {104}}, false},
    {27, "65 in area 190", {.area = 190, .objects = {{65, 299.0f}}}, true},
    {27, "65 in area 238 with flag 76 set", {.area = 238, .flags = {76}, .objects = {{65, 299.0f}}}, false},
    {27, "65 in another area", {.area = 191, .objects = {{65, 299.0f}}}, false},
    {29, "520 in area 236", {.area = 236, .objects = {{520, 5000.0f}}}, true},
    {29, "520 reacting", {.area = 236, .objects = {{520, 5000.0f, 100}}}, false},
    {30, "area 285", {.area = 285}, true},
    {30, "area 285, flag 112 set", {.area = 285, .flags = {112}}, false},
    {31, "79", {.objects = {{79, 299.0f}}}, true},
    {32, "524", {.objects = {{524, 299.0f}}}, true},
    {32, "524 reacting", {.objects = {{524, 299.0f, 100}}}, false},
    {33, "28 with flag 75", {.flags = {75}, .objects = {{28, 199.0f}}}, true},
    {33, "flag 77 set", {.flags = {75, 77}, .objects = {{28, 199.0f}}}, false},
    {34, "just inside the altar's reach", {.area = 281, .x = 600.0f, .y = 200.0f, .z = -651.0f}, true},
    {34, "on the edge of the reach", {.area = 281, .x = 600.0f, .y = 200.0f, .z = -650.0f}, false},
    {35, "125", {.objects = {{125, 299.0f}}}, true},
    {35, "area 212 without 125", {.area = 212}, true},
    {35, "another area without 125", {.area = 213}, false},
    {36, "area 200", {.area = 200}, true},
    {36, "area 201", {.area = 201}, false},
    {37, "the corner of the place in area 189", {.area = 189, .x = -1250.0f, .z = 3800.0f}, true},
    {37, "area 189, flag 39 set", {.area = 189, .flags = {39}, .x = -1000.0f, .z = 3600.0f}, false},
    {37, "the place in area 237", {.area = 237, .x = -3250.0f, .z = -2850.0f}, true},
    {38, "area 169", {.area = 169}, true},
    {38, "area 169, flag 10 set", {.area = 169, .flags = {10}}, false},
    {39, "area 160", {.area = 160}, true},
    {39, "area 277, flag 105 set", {.area = 277, .flags = {105}}, false},
    {42, "78 in area 200", {.area = 200, .objects = {{78, 199.0f}}}, true},
    {42, "78 in area 200, flag 50 set", {.area = 200, .flags = {50}, .objects = {{78, 199.0f}}}, false},
    {42,
     "568 with the player in place in area 210",
     {.area = 210, .objects = {{568, 4000.0f}}, .x = -800.0f, .z = -100.0f},
     true},
    {42,
     "the player out of place in area 210",
     {.area = 210, .objects = {{568, 4000.0f}}, .x = 1.0f, .z = -100.0f},
     false},
    {44, "310 at rest below 10", {.objects = {{310, 299.0f, 9}}}, true},
    {44, "308 in state 10", {.objects = {{308, 299.0f, 10}}}, false},
    {46, "70", {.objects = {{70, 199.0f}}}, true},
    {46, "27 with flag 42", {.flags = {42}, .objects = {{27, 199.0f}}}, true},
    {46, "27 without flag 42", {.objects = {{27, 199.0f}}}, false},
    {47, "area 252, flag 88", {.area = 252, .flags = {88}}, true},
    {47, "area 251, flags 88 and 89", {.area = 251, .flags = {88, 89}}, false},
    {48, "487", {.objects = {{487, 149.0f}}}, true},
    {48, "485 reacting", {.objects = {{485, 149.0f, 100}}}, false},
    {49, "316", {.objects = {{316, 299.0f}}}, true},
    {50, "flag 109 near the altar", {.area = 281, .flags = {109}, .x = 600.0f, .y = 200.0f, .z = -900.0f}, true},
    {50, "flag 109 clear", {.area = 281, .x = 600.0f, .y = 200.0f, .z = -900.0f}, false},
    {51, "area 206", {.area = 206}, true},
    {51, "area 207", {.area = 207}, false},
    {52, "area 308", {.area = 308}, true},
    {52, "area 205", {.area = 205}, false},
    {53, "area 162", {.area = 162}, true},
    {53, "area 205", {.area = 205}, false},
    {54, "area 285", {.area = 285}, true},
    {54, "area 286", {.area = 286}, false},
    {55, "area 301", {.area = 301}, true},
    {55, "area 250", {.area = 250}, false},
    {56, "area 259 with flag 123", {.area = 259, .flags = {123}}, true},
    {56, "area 258 with flag 123", {.area = 258, .flags = {123}}, false},
    {56, "area 257 with flags 123 and 98", {.area = 257, .flags = {123, 98}}, false},
    {57, "area 180", {.area = 180}, true},
    {57, "area 294", {.area = 294}, true},
    {57, "area 200", {.area = 200}, false},
    {59, "area 149", {.area = 149}, true},
    {59, "area 311", {.area = 311}, false},
    {59, "area 150 with flag 9", {.area = 150, .flags = {9}}, true},
    {59, "area 150 with flags 9 and 126", {.area = 150, .flags = {9, 126}}, false},
    {72, "past the kinds", {.health = 9}, false},
    {0xFFFFFFFF, "a negative kind", {.health = 9}, false},
};

// The kinds whose check always answers 0, tried in a scene that several other kinds accept.
const std::vector<std::uint32_t> kNeverUsable = {3,  4,  7,  14, 18, 19, 20, 21, 26, 28, 40, 41, 43, 45,
                                                 58, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};

class ItemCheckTest : public ItemUseTest {
protected:
    // Each scene on a world of its own: no flags, no objects, the player's marks clear.
    void plant(const Scene& scene) {
        for (std::int32_t w = 0; w < game::section00::kFlagWords; ++w) {
            state().flag_word(w) = 0;
        }
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < kFirstWorldObjectSlot + 8; ++slot) {
            record(slot).state = 0;
        }
        player_params(mem).hazard_off = 0;
        player_params(mem).reduced = 0;
        state().byte_374b = 0;
        state().joined(3) = 0;
        call(velm_item_use_reset);
        set_area(scene.area);
        for (const std::int32_t f : scene.flags) {
            set_flags({f});
        }
        put_player(scene.x, scene.y, scene.z);
        std::int32_t slot = kFirstWorldObjectSlot;
        for (const Placed& p : scene.objects) {
            place(slot++, p.kind, p.distance, p.state);
        }
        mem.set_u32(velm_player_globals::kContactCode, scene.floor);
        state().health(0) = scene.health;
        if (scene.fallen_member) {
            state().joined(3) = 1;
            state().health(3) = 0;
        }
    }
};

TEST_F(ItemCheckTest, EveryKindsCheckAnswersByItsScene) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(std::to_string(static_cast<std::int32_t>(c.kind)) + ": " + c.what);
        plant(c.scene);
        EXPECT_EQ(check(c.kind) != 0, c.usable);
    }
    for (const std::uint32_t kind : kNeverUsable) {
        SCOPED_TRACE(kind);
        plant({.area = 200, .flags = {75, 123}, .objects = {{24, 10.0f}, {28, 10.0f}, {529, 10.0f}}, .health = 9});
        EXPECT_EQ(check(kind), 0u);
    }
}

TEST_F(ItemCheckTest, TheLastSearchMadeIsTheTarget) {
    plant({.objects = {{580, 100.0f}, {499, 400.0f}}});
    ASSERT_NE(check(6), 0u);
    EXPECT_EQ(use().target, record(kFirstWorldObjectSlot).address()) << "578 and 499 found nothing near";
    plant({.objects = {{499, 400.0f}}});
    use().target = 0x80123450;
    EXPECT_EQ(check(6), 0u);
    EXPECT_EQ(use().target, 0u) << "the last search found nothing";
    // Kind 9's check leaves the target as it is.
    plant({.objects = {{529, 100.0f}}});
    use().target = 0x80123450;
    EXPECT_NE(check(9), 0u);
    EXPECT_EQ(use().target, 0x80123450u);
}

TEST_F(ItemCheckTest, ChecksThatMakeTheChangeThemselvesSetTheirFlagAndSucceedOnce) {
    struct Case {
        std::uint32_t kind;
        Scene scene;
        std::int32_t flag;
    };
    const Case cases[] = {
        {57, {.area = 180}, 35},
        {27, {.area = 238, .objects = {{65, 10.0f}}}, 76},
        {33, {.flags = {75}, .objects = {{28, 10.0f}}}, 77},
        {37, {.area = 237, .x = -3650.0f, .z = -3250.0f}, 82},
        {56, {.area = 173, .flags = {123}}, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        plant(c.scene);
        EXPECT_NE(check(c.kind), 0u);
        EXPECT_TRUE(flag(c.flag));
        EXPECT_EQ(check(c.kind), 0u) << "the flag the first use set";
    }
}

TEST_F(ItemCheckTest, TheDestinationChecksChooseTheirParameterByTheArea) {
    struct Case {
        std::uint32_t kind;
        std::int16_t area;
        std::int32_t parameter;
    };
    for (const Case& c :
         {Case{22, 186, 4}, Case{22, 271, 3}, Case{24, 295, 2}, Case{24, 296, 0}, Case{24, 297, 1}, Case{24, 298, 0}}) {
        SCOPED_TRACE(c.area);
        plant({.area = c.area, .floor = 247});
        use().parameter = 9;
        EXPECT_NE(check(c.kind), 0u);
        EXPECT_EQ(use().parameter, c.parameter);
    }
}

TEST_F(ItemCheckTest, KindsFiftyOneToFiftyFiveMarkThePlayerOrTheGameState) {
    plant({.area = 254});
    EXPECT_NE(check(52), 0u);
    EXPECT_EQ(player_params(mem).hazard_off, 1);
    EXPECT_EQ(state().byte_374b, 0);
    EXPECT_NE(check(53), 0u);
    EXPECT_EQ(state().byte_374b, 1);
    plant({.area = 207});
    EXPECT_EQ(check(51), 0u);
    EXPECT_EQ(player_params(mem).hazard_off, 0) << "not where the item cannot be used";
}

TEST_F(ItemCheckTest, KindFortyTwoInArea200StartsTheObjectsReactionInTheFrozenWorld) {
    plant({.area = 200, .objects = {{78, 10.0f}, {5, 10.0f}}});
    ASSERT_NE(check(42), 0u);
    EXPECT_EQ(record(kFirstWorldObjectSlot).state, 100);
    EXPECT_EQ(work(kFirstWorldObjectSlot).first_call, 0);
    EXPECT_FALSE(world_frozen(kFirstWorldObjectSlot));
    EXPECT_TRUE(world_frozen(kFirstWorldObjectSlot + 1));
}

TEST_F(ItemCheckTest, KindThirtyFiveInArea212WithoutItsObjectSwitchesTheReducedFormBackAndForth) {
    plant({.area = 212});
    EXPECT_NE(check(35), 0u);
    EXPECT_EQ(player_params(mem).reduced, 1);
    EXPECT_EQ(use().parameter, 1);
    EXPECT_NE(check(35), 0u);
    EXPECT_EQ(player_params(mem).reduced, 0);
    plant({.area = 212, .objects = {{125, 10.0f}}});
    EXPECT_NE(check(35), 0u);
    EXPECT_EQ(player_params(mem).reduced, 0) << "its object near: the target reaction";
    EXPECT_EQ(use().parameter, 0);
}

}  // namespace item_use_checks_test
