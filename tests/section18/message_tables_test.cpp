// Section 18's message tables: which table kinds 37 and 38 read by their flags, and the index from
// spawn data kept inside its table (a mode of 0 or less gives kind 68 index -1, a large mode an
// index past the table's end): such a talk shows no message and reads nothing outside.
#include "section18_world.h"

#include <cstdint>
#include <vector>

namespace section18_message_tables_test {

using namespace section18_world;

// The tables' addresses, and an entry the cases plant in each.
constexpr std::uint32_t kFirstTable = 0x80232EF8;
constexpr std::uint32_t kPairTable = 0x80232F44;
constexpr std::uint32_t kFlag123Table = 0x80232F8C;
constexpr std::uint32_t kFlag100Table = 0x80232FDC;

class MessageTablesTest : public Section18Test {
protected:
    // Each table holds its own entries; a table planted later takes back what an earlier one ran
    // into.
    MessageTablesTest() {
        const std::uint32_t tables[] = {kFirstTable, kPairTable, kFlag123Table, kFlag100Table};
        for (const std::uint32_t t : tables) {
            for (std::uint32_t i = 0; i < 19; ++i) {
                mem.set_u32(t + 4 * i, t + 0x1000 + i);
            }
        }
    }
    std::vector<std::uint32_t> talk(std::uint32_t contact) {
        object.state = 1;
        examine();
        forget_calls();
        call().call_at(contact);
        return messages();
    }
};

// Kinds 37 and 38: flag 67 clear shows the one message; set, the table is the first that holds of
// 126, 123, 65 and 66 together, else the first table (flag 100 is not asked).
TEST_F(MessageTablesTest, Kinds37And38PickTheirTableInOrder) {
    struct Case {
        std::initializer_list<std::uint32_t> flags;
        std::uint32_t message;
    };
    const Case cases[] = {
        {{126, 123, 65, 66}, 0x80232EA0},
        {{67, 126, 123, 65, 66}, kFlag100Table + 0x1003},
        {{67, 123, 65, 66}, kFlag123Table + 0x1003},
        {{67, 65, 66}, kPairTable + 0x1003},
        {{67, 65}, kFirstTable + 0x1003},
        {{67, 100}, kFirstTable + 0x1003},
    };
    work.counter[7] = 3;
    for (const Case& c : cases) {
        set_flags(c.flags);
        EXPECT_EQ(talk(fn::velm_s18_8022F618), (std::vector<std::uint32_t>{c.message})) << c.flags.size();
        EXPECT_EQ(object.state, 3);
    }
}

// The spawn gives kinds 37 and 38 index mode - 1 (0 for modes 0 and 1); an index past its table,
// from a patched spawn mode, shows nothing.
TEST_F(MessageTablesTest, AWalkersIndexStaysInsideItsTable) {
    struct Case {
        std::int16_t mode;
        std::int16_t index;
        bool shown;
    };
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {19, 18, true}, {20, 19, false}, {-7, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set_flags({67});
        spawn_at(0, 0, 0, 0, c.mode);
        created = made.address();
        call().call_at(fn::velm_s18_8022F388);
        EXPECT_EQ(made_work.counter[7], c.index);
        work.counter[7] = made_work.counter[7];
        const std::vector<std::uint32_t> shown = talk(fn::velm_s18_8022F618);
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(object.state, 3) << "the talk goes on without a message";
    }
}

// Kind 68 takes mode - 1 as its index, so a mode of 0 gives -1; outside its table it shows nothing,
// and its first table serves area 212 while flag 67 is clear whatever the other flags say.
TEST_F(MessageTablesTest, Kind68sIndexFromItsSpawnModeStaysInsideItsTable) {
    constexpr std::uint32_t kHiddenFirstTable = 0x80233528;
    for (std::uint32_t i = 0; i < 13; ++i) {
        mem.set_u32(kHiddenFirstTable + 4 * i, 0x80239000 + i);
    }
    mem.set_u32(kHiddenFirstTable - 4, 0x80238888);  // the word before the table
    mem.set_u32(0x8023355C, 0x80238777);             // the next table's first entry
    game::section00::velm_game_state{mem}.current_area_number = 212;
    set_flags({98, 100, 126});
    struct Case {
        std::int16_t index;
        std::uint32_t message;  // 0: none
    };
    const Case cases[] = {{-1, 0}, {0, 0x80239000}, {12, 0x8023900C}, {13, 0}, {-32768, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        work.counter[8] = c.index;
        const std::vector<std::uint32_t> shown = talk(fn::velm_s18_80231D30);
        EXPECT_EQ(shown, c.message == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{c.message});
        EXPECT_EQ(object.state, 2);
    }
    spawn_at(0, 0, 0, 0, 0);
    created = made.address();
    call().call_at(fn::velm_s18_80231B10);
    EXPECT_EQ(made_work.counter[8], -1) << "a spawn mode of 0 gives index -1";
}

}  // namespace section18_message_tables_test
