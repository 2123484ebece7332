// The persistent game state: event flags, counters and item counts with their clamps and cheat
// hooks, the numbered bytes and halfwords, the new-game set-up with its progress presets, the
// fields a save copies, and the readers that refuse a damaged save's values.
#include "game/section01/game_state.h"
#include "game/section00/progress_record.h"
#include "runtime/native_hooks/cheats.h"
#include "section01_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace game::section01;
using section01_test::Section01Test;

constexpr std::uint32_t kFlagWords0 = 0x801B3628;
constexpr std::uint32_t kCounters0 = 0x801B3678;
constexpr std::uint32_t kItems0 = 0x801B3700;
constexpr std::uint32_t kSaveImage0 = 0x80087A20;

// Distinct maximum health per character, as the overlay's character records would bring them.
constexpr std::int8_t kMaximumHealth[kCharacters] = {6, 8, 10, 4, 7, 9};

class GameStateTest : public Section01Test {
protected:
    GameStateTest() {
        for (std::int32_t c = 0; c < kCharacters; ++c) {
            mem.set_s8(velm_character_record::kTable + velm_character_record::kSize * c + 24, kMaximumHealth[c]);
        }
    }
    std::uint32_t flag_test(std::uint32_t n) { return call(velm_event_flag_test, {n}).v0(); }
    std::set<std::uint32_t> flags_set() {
        std::set<std::uint32_t> set;
        for (std::uint32_t n = 0; n < 512; ++n) {
            if (flag_test(n) != 0) {
                set.insert(n);
            }
        }
        return set;
    }
    std::int8_t item(std::int32_t i) const { return mem.s8(kItems0 + static_cast<std::uint32_t>(i)); }
    std::int8_t counter(std::int32_t k) const { return mem.s8(kCounters0 + static_cast<std::uint32_t>(k)); }
    velm_game_state state{mem};
};

TEST_F(GameStateTest, EachFlagIsOneBitOfItsWordAndTouchesNoOther) {
    struct Case {
        std::uint32_t flag;
        std::uint32_t word;
        std::uint32_t bit;
    };
    for (const Case c : {Case{0, 0x801B3628, 1u << 0}, Case{31, 0x801B3628, 1u << 31}, Case{37, 0x801B362C, 1u << 5},
                         Case{511, 0x801B3664, 1u << 31}}) {
        for (std::uint32_t w = 0; w < 16; ++w) {
            mem.set_u32(kFlagWords0 + 4 * w, 0x01010101u * w);
        }
        const std::uint32_t before = mem.u32(c.word);
        const bool was_set = (before & c.bit) != 0;
        EXPECT_EQ(flag_test(c.flag), was_set ? 1u : 0u) << c.flag;
        call(velm_event_flag_set, {c.flag});
        EXPECT_EQ(mem.u32(c.word), before | c.bit) << c.flag;
        EXPECT_EQ(flag_test(c.flag), 1u) << c.flag;
        call(velm_event_flag_clear, {c.flag});
        EXPECT_EQ(mem.u32(c.word), before & ~c.bit) << c.flag;
        EXPECT_EQ(flag_test(c.flag), 0u) << c.flag;
        for (std::uint32_t w = 0; w < 16; ++w) {
            if (kFlagWords0 + 4 * w != c.word) {
                EXPECT_EQ(mem.u32(kFlagWords0 + 4 * w), 0x01010101u * w) << c.flag << " word " << w;
            }
        }
    }
}

TEST_F(GameStateTest, ClearAllClearsTheSixteenFlagWordsOnly) {
    mem.set_u32(0x801B3624, 0xA1A2A3A4);
    mem.set_u32(0x801B3668, 0xB1B2B3B4);
    for (std::uint32_t w = 0; w < 16; ++w) {
        mem.set_u32(kFlagWords0 + 4 * w, 0xFFFF0000u | w);
    }
    call(velm_event_flags_clear_all);
    for (std::uint32_t w = 0; w < 16; ++w) {
        EXPECT_EQ(mem.u32(kFlagWords0 + 4 * w), 0u) << w;
    }
    EXPECT_EQ(mem.u32(0x801B3624), 0xA1A2A3A4u);
    EXPECT_EQ(mem.u32(0x801B3668), 0xB1B2B3B4u);
}

struct AddCase {
    std::int8_t start;
    std::int32_t delta;
    std::int8_t expected;
};

TEST_F(GameStateTest, CounterAddHoldsTheCounterInZeroTo99) {
    // A sum past 127 or below 0 has bit 7 set and becomes 0; 100..127 becomes 99.
    for (const AddCase c : {AddCase{98, 5, 99}, AddCase{3, -5, 0}, AddCase{50, 100, 0}, AddCase{0, 127, 99},
                            AddCase{20, 79, 99}, AddCase{20, 78, 98}, AddCase{-1, 1, 0}, AddCase{7, 0, 7}}) {
        mem.set_s8(kCounters0 + 6, c.start);
        mem.set_s8(kCounters0 + 5, 55);
        mem.set_s8(kCounters0 + 7, 77);
        call(velm_stat_counter_add, {6, static_cast<std::uint32_t>(c.delta)});
        EXPECT_EQ(counter(6), c.expected) << int{c.start} << " + " << c.delta;
        EXPECT_EQ(call(velm_stat_counter_get, {6}).s_v0(), c.expected);
        EXPECT_EQ(counter(5), 55);
        EXPECT_EQ(counter(7), 77);
    }
}

TEST_F(GameStateTest, ItemAddTreatsMinusOneAsNoneAndClamps) {
    for (const AddCase c : {AddCase{-1, 3, 3}, AddCase{97, 1, 98}, AddCase{99, 1, 99}, AddCase{10, -20, 0},
                            AddCase{-1, 0, 0}, AddCase{-1, -1, 0}}) {
        mem.set_s8(kItems0 + 40, c.start);
        call(velm_item_count_add, {40, static_cast<std::uint32_t>(c.delta)});
        EXPECT_EQ(item(40), c.expected) << int{c.start} << " + " << c.delta;
    }
}

// The cheat hooks see the item and the new count, and what they leave is stored.
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_seen;

TEST_F(GameStateTest, ItemAddStoresTheCountTheCheatHookLeaves) {
    g_seen.clear();
    velm_native_cheat_item_count_result.install([](std::uint8_t*, guest_context* c) {
        g_seen.emplace_back(static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::v0]));
        if (c->r[reg::a0] == 2) {
            c->r[reg::v0] = 99;
        }
    });
    mem.set_s8(kItems0 + 2, 10);
    mem.set_s8(kItems0 + 9, -1);
    call(velm_item_count_add, {2, 5});
    call(velm_item_count_add, {9, 4});
    EXPECT_EQ(item(2), 99);
    EXPECT_EQ(item(9), 4);
    EXPECT_EQ(g_seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 15}, {9, 4}}));
}

TEST_F(GameStateTest, ItemGetReturnsTheSignedCountAfterTheCheatStore) {
    mem.set_s8(kItems0 + 11, -1);
    mem.set_s8(kItems0 + 12, 42);
    EXPECT_EQ(call(velm_item_count_get, {11}).s_v0(), -1);
    EXPECT_EQ(call(velm_item_count_get, {12}).s_v0(), 42);
    g_seen.clear();
    velm_native_cheat_item_count_store.install([](std::uint8_t* rdram, guest_context* c) {
        const std::uint32_t item_number = static_cast<std::uint32_t>(c->r[reg::a0]);
        g_seen.emplace_back(item_number, 0);
        GuestMemory{rdram}.set_u8(kItems0 + item_number, 99);
    });
    EXPECT_EQ(call(velm_item_count_get, {11}).s_v0(), 99);
    EXPECT_EQ(g_seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{11, 0}}));
}

TEST_F(GameStateTest, TheItem3ShortcutsAndTheDefaultTables) {
    mem.set_s8(kItems0 + 3, 20);
    mem.set_s8(kItems0 + 2, 2);
    mem.set_s8(kItems0 + 4, 4);
    call(velm_item_count_add_3, {static_cast<std::uint32_t>(-5)});
    EXPECT_EQ(item(3), 15);
    EXPECT_EQ(call(velm_item_count_get_3).s_v0(), 15);
    EXPECT_EQ(item(2), 2);
    EXPECT_EQ(item(4), 4);
    mem.set_s8(kItemDefaults + 17, -1);
    mem.set_s8(kItemDefaults + 18, 33);
    EXPECT_EQ(call(velm_item_default_get, {17}).s_v0(), -1);
    EXPECT_EQ(call(velm_item_default_get, {18}).s_v0(), 33);
    // Only the first byte of a counter default's pair is read.
    mem.set_s8(kCounterDefaults + 2 * 5, -7);
    mem.set_s8(kCounterDefaults + 2 * 5 + 1, 12);
    EXPECT_EQ(call(velm_item_default_pair_get, {5}).s_v0(), -7);
}

TEST_F(GameStateTest, GameBytesAreSignedAndHalfwordsUnsigned) {
    call(velm_game_byte_set, {4, 0x1F0});
    EXPECT_EQ(mem.u8(0x801B36F1), 0xF0);
    EXPECT_EQ(call(velm_game_byte_get, {4}).s_v0(), -16);
    call(velm_game_halfword_set, {6, 0x1FFFE});
    EXPECT_EQ(mem.u16(0x801B3758), 0xFFFE);
    EXPECT_EQ(call(velm_game_halfword_get, {6}).v0(), 0xFFFEu);
    EXPECT_EQ(mem.u16(0x801B375A), 0u);
}

TEST_F(GameStateTest, ResetDefaultsUnsetsTheHalfwordsAndTakesTheByteDefaults) {
    velm_game_state{mem}.demo = 0x5C;  // the demo byte just before
    mem.set_u8(0x801B36F6, 0x6C);      // and the byte after
    for (std::uint32_t j = 0; j < 9; ++j) {
        mem.set_u8(kGameByteDefaults + j, static_cast<std::uint8_t>(0x81 + 3 * j));
    }
    call(velm_game_state_reset_defaults);
    for (std::int32_t j = 0; j < 7; ++j) {
        EXPECT_EQ(call(velm_game_halfword_get, {static_cast<std::uint32_t>(j)}).v0(), 0xFFFFu) << j;
    }
    for (std::uint32_t j = 0; j < 9; ++j) {
        EXPECT_EQ(mem.u8(0x801B36ED + j), 0x81 + 3 * j) << j;
    }
    EXPECT_EQ(velm_game_state{mem}.demo, 0x5C);
    EXPECT_EQ(mem.u8(0x801B36F6), 0x6C);
    EXPECT_EQ(mem.u16(0x801B375A), 0u);
}

// Flags 1-9, 11, 25, 30, 31, 34, 52, 58, 61, 81, 96, 108, 111, 122-126 by preset.
const std::vector<std::vector<std::uint32_t>> kPresetFlags = {{1, 2, 3, 9, 4, 5, 6, 7, 8},
                                                              {11, 25, 30, 34, 122},
                                                              {52, 58, 61, 123},
                                                              {96, 124},
                                                              {108, 111, 125},
                                                              {31},
                                                              {81},
                                                              {126}};
std::set<std::uint32_t> flags_up_to(std::int32_t preset) {
    std::set<std::uint32_t> flags;
    for (std::int32_t p = 2; p <= preset; ++p) {
        flags.insert(kPresetFlags[static_cast<std::size_t>(p - 2)].begin(),
                     kPresetFlags[static_cast<std::size_t>(p - 2)].end());
    }
    return flags;
}

TEST_F(GameStateTest, PresetsOutsideTwoToNineSetNothing) {
    for (const std::uint32_t p : {0u, 1u, 10u, 0xFFFFFFFFu}) {
        call(velm_s1_closure_801B5450, {p});
        EXPECT_TRUE(flags_set().empty()) << p;
        for (std::int32_t c = 0; c < kCharacters; ++c) {
            EXPECT_EQ(state.joined(c), 0) << p;
        }
    }
    call(velm_s1_closure_801B5450, {4});
    EXPECT_EQ(flags_set(), flags_up_to(4));
    EXPECT_EQ(state.joined(0), 1);
    EXPECT_EQ(state.joined(2), 1);
    EXPECT_EQ(state.joined(3), 1);
    EXPECT_EQ(state.joined(4), 0);
}

class NewGameTest : public GameStateTest {
protected:
    NewGameTest() {
        // Defaults mixing -1, 0 and other values on both sides of item 18.
        const std::int8_t pattern[4] = {-1, 0, 5, 2};
        for (std::uint32_t i = 0; i < 72; ++i) {
            mem.set_s8(kItemDefaults + i, pattern[i % 4]);
        }
        for (std::uint32_t k = 0; k < 15; ++k) {
            mem.set_u8(kCounterDefaults + 2 * k, k % 3 == 0 ? 0 : static_cast<std::uint8_t>(k));
            mem.set_u8(kCounterDefaults + 2 * k + 1, 0);  // never read: a 0 here would turn the counter on
        }
        // What a played game leaves behind.
        for (std::uint32_t w = 0; w < 16; ++w) {
            mem.set_u32(kFlagWords0 + 4 * w, 0xFFFFFFFF);
        }
        for (std::int32_t c = 0; c < kCharacters; ++c) {
            state.joined(c) = 1;
            state.health(c) = 1;
        }
        state.current_character = 4;
        state.current_item = 9;
        state.play_time = 123456;
        state.word_a = 0xAAAA5555;
        state.halfword_d = 0xDDDD;
        state.halfword_e = 0xEEEE;
        for (std::uint32_t i = 0; i < 72; ++i) {
            mem.set_u8(kItems0 + i, 50);
        }
        for (std::uint32_t k = 0; k < 15; ++k) {
            mem.set_u8(kCounters0 + k, 60);
        }
    }
};

TEST_F(NewGameTest, AnOrdinaryNewGameStartsWithCharacterOneAlone) {
    call(velm_game_state_init, {0});
    EXPECT_EQ(state.play_time, 0);
    EXPECT_EQ(state.word_a, 0u);
    EXPECT_EQ(state.halfword_d, 0u);
    EXPECT_EQ(state.halfword_e, 0u);
    for (std::int32_t c = 0; c < kCharacters; ++c) {
        EXPECT_EQ(state.joined(c), c == 1 ? 1 : 0) << c;
        EXPECT_EQ(state.health(c), kMaximumHealth[c]) << c;
    }
    EXPECT_EQ(state.current_character, 1);
    EXPECT_EQ(state.current_item, 0);
    const std::int8_t early[4] = {-1, 0, 5, 2};  // items 0..17 keep their defaults
    const std::int8_t late[4] = {-1, 1, 0, 0};   // later ones: -1 stays, 0 becomes 1, others 0
    for (std::int32_t i = 0; i < 72; ++i) {
        const std::int8_t expected = i == 4 ? 0 : (i < 18 ? early[i % 4] : late[i % 4]);
        EXPECT_EQ(item(i), expected) << i;
    }
    for (std::int32_t k = 0; k < 15; ++k) {
        const std::int8_t expected = (k == 13 || k == 14) ? 0 : (k % 3 == 0 ? 1 : 0);
        EXPECT_EQ(counter(k), expected) << k;
    }
    EXPECT_TRUE(flags_set().empty());
}

TEST_F(NewGameTest, SetUpModesGiveTheFullPartyAndTheirPresets) {
    for (const std::int32_t mode : {1, 2, 5, 9}) {
        state.current_character = 4;
        for (std::uint32_t w = 0; w < 16; ++w) {
            mem.set_u32(kFlagWords0 + 4 * w, 0xFFFFFFFF);
        }
        state.word_a = 0xAAAA5555;
        call(velm_game_state_init, {static_cast<std::uint32_t>(mode)});
        EXPECT_EQ(state.current_character, 4) << mode;
        EXPECT_EQ(state.current_item, 6) << mode;
        EXPECT_EQ(state.word_a, 0u) << mode;
        for (std::int32_t c = 0; c < kCharacters; ++c) {
            EXPECT_EQ(state.joined(c), 1) << mode;
            EXPECT_EQ(state.health(c), kMaximumHealth[c]) << mode;
        }
        EXPECT_EQ(item(4), 99) << mode;
        EXPECT_EQ(item(2), 5) << mode;  // items below 18 keep their defaults
        for (std::int32_t i = 18; i < 72; ++i) {
            EXPECT_EQ(item(i), 1) << mode << " item " << i;
        }
        for (std::int32_t k = 0; k < 15; ++k) {
            EXPECT_EQ(counter(k), 1) << mode << " counter " << k;
        }
        EXPECT_EQ(flags_set(), flags_up_to(mode)) << mode;
    }
}

TEST_F(GameStateTest, RestoreHealthFillsEveryCharacterAndLeavesThePartyAlone) {
    for (std::int32_t c = 0; c < kCharacters; ++c) {
        state.joined(c) = static_cast<std::uint8_t>(c % 2);
        state.health(c) = 0;
    }
    call(velm_party_restore_health);
    for (std::int32_t c = 0; c < kCharacters; ++c) {
        EXPECT_EQ(state.health(c), kMaximumHealth[c]) << c;
        EXPECT_EQ(state.joined(c), c % 2) << c;
    }
}

TEST_F(GameStateTest, ByteSet3MarksTheMenuByte) {
    mem.set_u8(0x801B3626, 0x26);
    EXPECT_EQ(call(velm_game_state_byte_set3).v0(), 3u);
    EXPECT_EQ(mem.u8(0x801B3627), 3);
    EXPECT_EQ(mem.u8(0x801B3626), 0x26);
}

// The accessors and a save slot agree on where each persistent field lies.
TEST_F(GameStateTest, ASaveCopiesTheFieldsTheAccessorsWrite) {
    call(velm_event_flag_set, {37});
    call(velm_event_flag_set, {500});
    call(velm_stat_counter_add, {14, 21});
    call(velm_item_count_add, {71, 33});
    call(velm_game_byte_set, {8, 0x88});
    call(velm_game_halfword_set, {0, 0xB00B});
    call(velm_game_halfword_set, {6, 0xC66C});
    state.current_character = 5;
    state.current_item = 13;
    state.joined(5) = 1;
    state.health(5) = 3;
    state.game_byte_15 = 1;
    state.play_time = 0x01020304;
    state.word_a = 0x0A0B0C0D;
    state.halfword_d = 0xD00D;
    state.halfword_e = 0xE00E;
    call(velm_save_store_game_state, {0});
    const GuestMemory& m = mem;
    EXPECT_EQ(m.u8(kSaveImage0 + 0x09), 5);
    EXPECT_EQ(m.u8(kSaveImage0 + 0x0C + 3), 13);  // the word keeps its byte order
    EXPECT_EQ(m.u8(kSaveImage0 + 0x10 + 10), 1);  // joined[5]
    EXPECT_EQ(m.u8(kSaveImage0 + 0x10 + 11), 3);  // health[5]
    EXPECT_EQ(m.u8(kSaveImage0 + 0x1C + 14), 21);
    EXPECT_EQ(m.u8(kSaveImage0 + 0x2B + 71), 33);
    EXPECT_EQ(m.u8(kSaveImage0 + 0x74 + 4 + 3), 1u << 5);               // flag 37: bit 5 of word 1
    EXPECT_EQ(m.u8(kSaveImage0 + 0x74 + 4 * 15 + 1), 1u << (20 - 16));  // flag 500: bit 20 of word 15
    EXPECT_EQ(m.u8(kSaveImage0 + 0xB4), 0x0A);
    EXPECT_EQ(m.u8(kSaveImage0 + 0xB8), 0xB0);
    EXPECT_EQ(m.u8(kSaveImage0 + 0xB8 + 12), 0xC6);
    EXPECT_EQ(m.u8(kSaveImage0 + 0xC6 + 8), 0x88);
    EXPECT_EQ(m.u8(kSaveImage0 + 0xCF), 1);
    EXPECT_EQ(m.u8(kSaveImage0 + 0xD0), 0x01);
    EXPECT_EQ(m.u8(kSaveImage0 + 0xD4), 0xD0);
    EXPECT_EQ(m.u8(kSaveImage0 + 0xD6), 0xE0);
}

// A save is outside input: the health reader takes the character's maximum for what lies out of
// range.
TEST_F(GameStateTest, RestoredHealthOutOfRangeFallsBackToTheMaximum) {
    for (const std::int8_t health :
         {std::int8_t{10}, std::int8_t{0}, std::int8_t{11}, std::int8_t{-1}, std::int8_t{127}}) {
        const std::uint32_t slot = 1;
        const std::uint32_t image = kSaveImage0 + 512 * slot;
        mem.set_s8(image + 0x10 + 2 * 2 + 1, health);  // of character 2, maximum 10
        call(velm_save_load_game_state, {slot});
        const std::int8_t expected = health >= 0 && health <= 10 ? health : 10;
        EXPECT_EQ(health_checked(mem, 2), expected) << int{health};
        EXPECT_EQ(state.health(2), expected) << "stored back";
    }
}

TEST_F(GameStateTest, HealthIsHeldToTheCharactersOwnMaximumAndTheHudsTenCells) {
    state.health(3) = 5;  // character 3's maximum is 4
    EXPECT_EQ(health_checked(mem, 3), 4);
    state.health(3) = 4;
    EXPECT_EQ(health_checked(mem, 3), 4);
    // A character record above ten half cells cannot widen the HUD's range.
    mem.set_s8(velm_character_record::kTable + velm_character_record::kSize * 1 + 24, 12);
    state.health(1) = 12;
    EXPECT_EQ(health_checked(mem, 1), 10);
}

}  // namespace
