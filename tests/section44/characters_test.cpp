// Kinds 24-28: who comes where, the pace's turn points, the rest, the messages their flags choose,
// the gifts (whose flags are set only once the pickup is made), kind 26's change to area 373, kind
// 24's announce and reward and kind 27's call-out.
#include "section44_world.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace section44_characters_test {

using namespace section44_world;

class CharactersTest : public Section44Test {
protected:
    // Talks through `behaviour` from the facing until the state is no longer `state`.
    void finish_talk(std::uint32_t behaviour, std::int32_t state) {
        pending = 0;
        ended = 1;
        for (int frame = 0; frame < 8 && object.state == state; ++frame) {
            call().call_at(behaviour);
        }
        ASSERT_NE(object.state, state);
    }
    std::vector<std::uint32_t> lists_made() const { return first_args(fn3::velm_object_create_group); }
};

struct SpawnCase {
    const char* name;
    std::uint32_t spawn;
    std::int16_t area;
    std::vector<std::uint32_t> flags;
    std::optional<std::int32_t> state;  // none: no object
    std::int16_t variant;
};

TEST_F(CharactersTest, EachKindComesOnlyWhereItsAreaAndFlagsAllow) {
    const SpawnCase cases[] = {
        {"24 in 207", fn::velm_s44_8022D6D0, 207, {}, 2, 3},
        {"24 in 207 after 123", fn::velm_s44_8022D6D0, 207, {123}, std::nullopt, 0},
        {"24 in 240", fn::velm_s44_8022D6D0, 240, {}, std::nullopt, 0},
        {"24 in 240 after 123", fn::velm_s44_8022D6D0, 240, {123}, 4, 7},
        {"24 elsewhere", fn::velm_s44_8022D6D0, 5, {123}, 2, 3},
        {"25 in 161", fn::velm_s44_8022E0FC, 161, {}, 1, 0},
        {"25 in 161 after 122", fn::velm_s44_8022E0FC, 161, {122}, std::nullopt, 0},
        {"25 in 192", fn::velm_s44_8022E0FC, 192, {122}, 101, 0},
        {"26 in 193", fn::velm_s44_8022EC90, 193, {}, 1, 0},
        {"26 in 193 after 123", fn::velm_s44_8022EC90, 193, {123}, std::nullopt, 0},
        {"26 in 193 after 123 and 92", fn::velm_s44_8022EC90, 193, {123, 92}, 1, 0},
        {"26 in 193 after 123, 92, 121", fn::velm_s44_8022EC90, 193, {123, 92, 121}, std::nullopt, 0},
        {"26 in 172 after 16", fn::velm_s44_8022EC90, 172, {16}, std::nullopt, 0},
        {"26 in 253 after 44", fn::velm_s44_8022EC90, 253, {44}, std::nullopt, 0},
        {"26 in 253", fn::velm_s44_8022EC90, 253, {16}, 1, 0},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_flags({});
        for (const std::uint32_t f : c.flags) {
            set_flag(f);
        }
        in_area(c.area);
        created = made.address();
        made.state = 1;
        made.rotation_y = 33.5f;
        made_work.heading = 0.0f;
        made_work.counter[8] = 0;
        forget_calls();
        call().call_at(c.spawn);
        if (!c.state) {
            EXPECT_TRUE(lists_made().empty());
            continue;
        }
        ASSERT_EQ(lists_made().size(), 1u);
        EXPECT_EQ(made.state, *c.state);
        EXPECT_EQ(made_work.counter[8], c.variant);
        EXPECT_EQ(bits(made_work.heading), bits(33.5f));
    }
}

struct PaceCase {
    const char* name;
    std::uint32_t behaviour;
    std::int32_t state;
    bool along_x;
    float reached;
    float placed;
    std::int32_t next;
};

// Home 0: the walker of range 100 reaching -100 is placed at -101 and turns about, reaching 100 at
// 99; kind 26's range of 50 gives -51 and 49. Short of the range nothing changes.
TEST_F(CharactersTest, APaceTurnsAboutOneUnitShortOfItsRangeOnTheHighSideAndOneBeyondOnTheLow) {
    const PaceCase cases[] = {
        {"24 low", fn::velm_s44_8022DFA4, 2, false, -100.0f, -101.0f, 1},
        {"24 high", fn::velm_s44_8022DFA4, 2, false, 100.0f, 99.0f, 1},
        {"24 short", fn::velm_s44_8022DFA4, 2, false, 99.5f, 99.5f, 2},
        {"25 low", fn::velm_s44_8022EB94, 101, true, -100.0f, -101.0f, 100},
        {"25 high", fn::velm_s44_8022EB94, 101, true, 100.0f, 99.0f, 100},
        {"26 low", fn::velm_s44_8022F674, 101, true, -50.0f, -51.0f, 100},
        {"26 high", fn::velm_s44_8022F674, 101, true, 50.0f, 49.0f, 100},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        object.state = c.state;
        work.first_call = 1;
        work.home_x = 0;
        work.home_z = 0;
        work.heading = 350.0f;
        object.x = c.along_x ? c.reached : 7.0f;
        object.z = c.along_x ? 7.0f : c.reached;
        call().call_at(c.behaviour);
        EXPECT_EQ(bits(c.along_x ? object.x : object.z), bits(c.placed));
        EXPECT_EQ(bits(c.along_x ? object.z : object.x), bits(7.0f));
        EXPECT_EQ(object.state, c.next);
        EXPECT_EQ(bits(work.heading), bits(c.next == c.state ? 350.0f : 170.0f));
        EXPECT_EQ(bits(work.speed), bits(c.next == c.state ? 5.0f : 0.0f)) << "5 only while walking";
    }
}

struct RestCase {
    const char* name;
    std::uint32_t behaviour;
    std::int32_t state;
    std::int32_t next;
    float speed_after;
};

// 40 frames standing, the turning animation from the 40th, and when it ends the yaw takes the
// heading the pace turned and the walk resumes, with its speed in that same frame.
TEST_F(CharactersTest, TheRestStandsFortyFramesThenTurnsUntilItsAnimationEnds) {
    const RestCase cases[] = {
        {"24", fn::velm_s44_8022DFA4, 1, 2, 5.0f},
        {"25", fn::velm_s44_8022EB94, 100, 101, 5.0f},
        {"26", fn::velm_s44_8022F674, 100, 101, 5.0f},
        {"56-64, section 18's rest", fn::velm_s44_802320D8, 2, 1, 5.0f},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        object.state = c.state;
        work.first_call = 0;
        work.heading = 190.0f;
        object.rotation_y = 10.0f;
        ended = 1;
        forget_calls();
        for (int frame = 1; frame <= 40; ++frame) {
            call().call_at(c.behaviour);
            ASSERT_EQ(object.state, c.state) << "frame " << frame;
        }
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 1}));
        EXPECT_EQ(bits(object.rotation_y), bits(10.0f));
        call().call_at(c.behaviour);
        EXPECT_EQ(object.state, c.next);
        EXPECT_EQ(bits(object.rotation_y), bits(190.0f));
        EXPECT_EQ(bits(work.speed), bits(c.speed_after));
    }
}

struct MessageCase {
    const char* name;
    std::uint32_t contact;
    std::int16_t area;
    std::int32_t state;
    std::vector<std::uint32_t> flags;
    std::vector<std::uint32_t> shown;
    std::vector<std::uint32_t> frozen;
    std::vector<std::uint32_t> set_after;
    std::int32_t talk_state;
};

TEST_F(CharactersTest, AnExaminationShowsTheMessageItsFlagsChoose) {
    const MessageCase cases[] = {
        {"24 first", fn::velm_s44_8022D800, 1, 2, {}, {0x80232990}, {}, {57}, 3},
        {"24 after 57", fn::velm_s44_8022D800, 1, 2, {57}, {0x802329B4}, {}, {}, 3},
        {"24 after 123", fn::velm_s44_8022D800, 1, 2, {57, 123}, {0x802329BC}, {}, {75}, 3},
        {"24 after 96", fn::velm_s44_8022D800, 1, 4, {123, 96}, {0x80232A10}, {}, {}, 3},
        {"24 after 79", fn::velm_s44_8022D800, 1, 2, {96, 79}, {0x80232A38}, {}, {}, 3},
        {"24 after 81", fn::velm_s44_8022D800, 1, 2, {79, 81}, {0x80232A60}, {}, {}, 3},
        {"24 talking", fn::velm_s44_8022D800, 1, 3, {}, {}, {}, {}, 3},
        {"25 in 161", fn::velm_s44_8022E200, 161, 1, {}, {0x80232A94}, {}, {26}, 2},
        {"25 in 161 again", fn::velm_s44_8022E200, 161, 1, {26}, {0x80232B08}, {}, {}, 2},
        {"25 in 192 before 50", fn::velm_s44_8022E200, 192, 101, {}, {0x80232B14}, {}, {}, 102},
        {"25 in 192 after 50", fn::velm_s44_8022E200, 192, 101, {50}, {0x80232B28}, {}, {48}, 102},
        {"25 in 192 after 48", fn::velm_s44_8022E200, 192, 101, {50, 48}, {0x80232B68}, {}, {}, 102},
        {"25 in 192 after 45", fn::velm_s44_8022E200, 192, 101, {45, 124, 50}, {0x80232B8C}, {}, {}, 102},
        {"25 in 192 after 79", fn::velm_s44_8022E200, 192, 101, {45, 79}, {0x80232B94}, {}, {}, 102},
        {"25 in 192 after 81", fn::velm_s44_8022E200, 192, 101, {79, 81}, {0x80232BA0}, {}, {}, 102},
        {"25 elsewhere", fn::velm_s44_8022E200, 7, 1, {}, {}, {}, {}, 1},
        {"26 in 193", fn::velm_s44_8022EDF4, 193, 1, {}, {0x80232C30}, {}, {}, 102},
        {"26 in 193 after 123", fn::velm_s44_8022EDF4, 193, 1, {123}, {0x80232C94}, {}, {}, 102},
        {"26 in 193 after 47", fn::velm_s44_8022EDF4, 193, 1, {123, 47}, {0x80232CA0}, {}, {}, 102},
        {"26 in 253", fn::velm_s44_8022EDF4, 253, 1, {}, {}, {0x80232C38}, {}, 102},
        {"26 in 253 after 91", fn::velm_s44_8022EDF4, 253, 1, {91}, {0x80232C58}, {}, {}, 102},
        {"26 in 253 after 77", fn::velm_s44_8022EDF4, 253, 1, {91, 77}, {0x80232C64}, {}, {92}, 102},
        {"26 in 172", fn::velm_s44_8022EDF4, 172, 1, {}, {0x80232BD4}, {}, {}, 102},
        {"26 in 172 after 16", fn::velm_s44_8022EDF4, 172, 1, {16}, {0x80232C1C}, {}, {}, 102},
        {"26 elsewhere", fn::velm_s44_8022EDF4, 9, 1, {}, {}, {}, {}, 102},
        {"27", fn::velm_s44_8022FFE8, 0, 1, {}, {0x80232E34}, {}, {}, 2},
        {"27 after 42", fn::velm_s44_8022FFE8, 0, 1, {42}, {0x80232E40}, {}, {}, 2},
        {"27 after 43, while talking", fn::velm_s44_8022FFE8, 0, 2, {42, 43}, {0x80232E5C}, {}, {}, 2},
        {"28", fn::velm_s44_8022F80C, 0, 1, {}, {0x80232CFC}, {}, {}, 2},
        {"28 after 75", fn::velm_s44_8022F80C, 0, 1, {75}, {0x80232D08}, {}, {}, 2},
        {"28 after 77", fn::velm_s44_8022F80C, 0, 1, {75, 77, 93, 84}, {0x80232D6C}, {}, {}, 2},
        {"28 after 77, 93, 84, 44", fn::velm_s44_8022F80C, 0, 1, {77, 93, 84, 44}, {0x80232D90}, {}, {}, 2},
        {"28 after 78, while talking", fn::velm_s44_8022F80C, 0, 2, {77, 78}, {0x80232DC4}, {}, {}, 2},
        {"28 after 87", fn::velm_s44_8022F80C, 0, 1, {78, 87}, {0x80232DE4}, {}, {}, 2},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_flags({});
        for (const std::uint32_t f : c.flags) {
            set_flag(f);
        }
        in_area(c.area);
        object.state = c.state;
        work.first_call = 1;
        work.counter[0] = 0;
        created = 0;
        examine();
        forget_calls();
        call().call_at(c.contact);
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(frozen_messages(), c.frozen);
        for (const std::uint32_t f : c.set_after) {
            EXPECT_TRUE(flag(f)) << "flag " << f;
        }
        EXPECT_EQ(object.state, c.talk_state);
    }
}

// A talk request to a character resting 40 frames or more faces it to the player at once.
TEST_F(CharactersTest, ARestedCharacterFacesThePlayerWhenExamined) {
    player_angle = 275.0f;
    object.rotation_y = 5.0f;
    object.state = 1;
    work.counter[0] = 39;
    examine();
    call().call_at(fn::velm_s44_8022D800);
    EXPECT_EQ(bits(object.rotation_y), bits(5.0f));
    object.state = 1;
    work.counter[0] = 40;
    call().call_at(fn::velm_s44_8022D800);
    EXPECT_EQ(bits(object.rotation_y), bits(275.0f));
}

// Kind 25's gift in area 192: with no free record nothing is counted and flag 45 stays clear, so the
// next talk offers it again; made, its scale x times 0.75 goes into all three, item 16 is counted
// once and the next talk shows the message after the gift.
TEST_F(CharactersTest, Kind25sGiftIsOfferedAgainUntilItsPickupIsMade) {
    set_flags({124, 50});
    in_area(192);
    mem.set_f64(0x802346F0, 0.75);
    object.x = 12.0f;
    object.y = 3.0f;
    object.z = -40.0f;
    examine();
    object.state = 101;
    created = 0;
    forget_calls();
    call().call_at(fn::velm_s44_8022E200);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232B74}));
    EXPECT_EQ(lists_made(), (std::vector<std::uint32_t>{0x801FC904}));
    EXPECT_FALSE(flag(45));
    EXPECT_EQ(item_count(16), 0);

    object.state = 101;
    created = made.address();
    made.scale_x = 2.0f;
    made.state = 1;
    forget_calls();
    call().call_at(fn::velm_s44_8022E200);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232B74}));
    EXPECT_TRUE(flag(45));
    EXPECT_EQ(item_count(16), 1);
    EXPECT_EQ(made.state, 10);
    EXPECT_EQ(bits(made.scale_x), bits(1.5f));
    EXPECT_EQ(bits(made.scale_y), bits(1.5f));
    EXPECT_EQ(bits(made.scale_z), bits(1.5f));
    EXPECT_EQ(group_headings.back(), bits(0.0f));

    object.state = 101;
    forget_calls();
    call().call_at(fn::velm_s44_8022E200);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232B8C}));
    EXPECT_EQ(item_count(16), 1);
}

struct GiftCase {
    const char* name;
    std::int16_t area;
    std::vector<std::uint32_t> flags;
    std::uint8_t byte74;
    std::uint32_t list;
    std::int32_t item;
    std::vector<std::uint32_t> set_after;
};

// Kind 26 talked to while standing gives its area's item when the talk ends; with no free record
// none of the gift's flags is set and the next talk gives it.
TEST_F(CharactersTest, Kind26GivesItsAreasItemOnceItsPickupIsMade) {
    const GiftCase cases[] = {
        {"172", 172, {}, 0, 0x801FC818, 7, {16, 11, 18}},
        {"172, byte 74 set", 172, {}, 1, 0x801FC818, 7, {16, 11, 19}},
        {"193 after 123", 193, {123}, 0, 0x801FC894, 17, {47, 44}},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_flags({});
        for (const std::uint32_t f : c.flags) {
            set_flag(f);
        }
        in_area(c.area);
        game::section00::velm_game_state{mem}.item_count(74) = c.byte74;
        game::section00::velm_game_state{mem}.item_count(c.item) = 0;
        for (const bool room : {false, true}) {
            SCOPED_TRACE(room ? "made" : "no free record");
            created = room ? made.address() : 0;
            made.state = 1;
            object.state = 1;
            examine();
            forget_calls();
            call().call_at(fn::velm_s44_8022EDF4);
            finish_talk(fn::velm_s44_8022F674, 102);
            EXPECT_EQ(object.state, 1);
            EXPECT_EQ(lists_made(), (std::vector<std::uint32_t>{c.list}));
            EXPECT_EQ(item_count(c.item), room ? 1 : 0);
            for (const std::uint32_t f : c.set_after) {
                EXPECT_EQ(flag(f), room) << "flag " << f;
            }
        }
        object.state = 1;
        forget_calls();
        call().call_at(fn::velm_s44_8022EDF4);
        finish_talk(fn::velm_s44_8022F674, 102);
        EXPECT_TRUE(lists_made().empty()) << "given once";
        EXPECT_EQ(item_count(c.item), 1);
    }
}

// In area 253 before flag 91: the frame that finds the frozen message closed sets flag 91 and asks
// for area 373 with transition 1, and does not start turning back; the next frame does.
TEST_F(CharactersTest, Kind26SendsThePlayerToArea373BeforeItTurnsBack) {
    set_flags({});
    in_area(253);
    object.state = 1;
    examine();
    call().call_at(fn::velm_s44_8022EDF4);
    pending = 1;
    turned = 20.0f;
    call().call_at(fn::velm_s44_8022F674);
    forget_calls();
    g_section44_preview_sites.clear();
    pending = 0;
    call().call_at(fn::velm_s44_8022F674);
    EXPECT_TRUE(flag(91));
    const auto requests = recent(fn3::velm_world_request_area_number);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].args[0], 373u);
    EXPECT_EQ(requests[0].args[1], 1u);
    EXPECT_EQ(work.counter[1], 0) << "no turn back in the frame of the request";
    EXPECT_TRUE(animations().empty());
    EXPECT_EQ(g_section44_preview_sites,
              (std::vector<std::uint32_t>{0x8022F684, 0x8022F254, 0x8022F2D0, 0x8022F380, 0x8022F668, 0x8022F700}));
    forget_calls();
    call().call_at(fn::velm_s44_8022F674);
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{5}));
    EXPECT_TRUE(recent(fn3::velm_world_request_area_number).empty());
}

// The announce sets flag 79 and talks; the talk's end reports once. The reward shows its message,
// then on the frame the window is closed reports, sets flag 81, counts statistic 14, plays sound
// 208 in slot 0 and stands.
TEST_F(CharactersTest, Kind24AnnouncesAndRewards) {
    set_flags({});
    object.state = 100;
    work.counter[8] = 3;
    forget_calls();
    call().call_at(fn::velm_s44_8022DFA4);
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232A1C}));
    EXPECT_TRUE(flag(79));
    EXPECT_EQ(bits(work.value_float[12]), bits(1.0f));

    object.state = 200;
    work.first_call = 0;
    pending = 1;
    forget_calls();
    call().call_at(fn::velm_s44_8022DFA4);
    call().call_at(fn::velm_s44_8022DFA4);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232A40}));
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{6}));
    EXPECT_EQ(reports(), 0u);
    pending = 0;
    call().call_at(fn::velm_s44_8022DFA4);
    EXPECT_EQ(reports(), 1u);
    EXPECT_TRUE(flag(81));
    const auto counted = recent(fn1::velm_stat_counter_add);
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].args[0], 14u);
    EXPECT_EQ(counted[0].args[1], 1u);
    const auto sounds = recent(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args[1], 0u);
    EXPECT_EQ(sounds[0].args[2], 208u);
    EXPECT_EQ(sounds[0].args[3], 0u);
    EXPECT_EQ(object.state, 4);
}

// 50 frames into its scene kind 27 calls out (the first time setting flag 43), talks with
// animations 1-3 and reports when that talk ends; a later call-out shows the other message.
TEST_F(CharactersTest, Kind27CallsOutAfterFiftyFrames) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "first call-out" : "later call-out");
        set_flags(before ? std::initializer_list<std::uint32_t>{} : std::initializer_list<std::uint32_t>{43});
        object.state = 100;
        work.first_call = 0;
        work.counter[8] = 4;
        forget_calls();
        for (int frame = 1; frame < 50; ++frame) {
            call().call_at(fn::velm_s44_80230448);
        }
        EXPECT_EQ(object.state, 100);
        call().call_at(fn::velm_s44_80230448);
        EXPECT_EQ(object.state, 2);
        EXPECT_EQ(work.counter[7], 1);
        EXPECT_EQ(work.counter[8], 1);
        EXPECT_TRUE(flag(43));
        EXPECT_EQ(frozen_messages(), (std::vector<std::uint32_t>{before ? 0x80232E4Cu : 0x80232E64u}));
        finish_talk(fn::velm_s44_80230448, 2);
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{1, 2, 3}));
        EXPECT_EQ(reports(), 1u);
    }
}

}  // namespace section44_characters_test
