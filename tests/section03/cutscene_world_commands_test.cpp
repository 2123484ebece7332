// The cutscene's world commands on the world module's own routines: the letterbox byte, the event
// flag, leaving the world or asking for an area or a room, and the room fog.
#include "cutscene_fixture.h"
#include "game/section00/addresses.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/world_globals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace cutscene_world_commands_test {

using namespace game::section03;
using section03_test::CutsceneTest;
namespace globals = game::section03::velm_world_globals;

constexpr std::uint32_t kLetterbox = 0x802170F4;
constexpr std::uint32_t kRoomTable = 0x801FFA80;

std::uint16_t h(std::int32_t v) { return static_cast<std::uint16_t>(v); }

class WorldCommandTest : public CutsceneTest {
protected:
    // Runs one command on track 2 and returns how far the stream moved.
    std::uint32_t run(const std::vector<std::uint16_t>& command) {
        const std::uint32_t stream = give_track(2, command);
        call(velm_s3_801E3ECC, {track(2).address()});
        return track(2).stream - stream;
    }
};

TEST_F(WorldCommandTest, TheLetterboxKeepsTheLowByteOfItsValue) {
    for (const auto& [value, stored] :
         std::vector<std::pair<std::uint16_t, std::uint8_t>>{{1, 1}, {0, 0}, {256, 0}, {0x1FF, 0xFF}}) {
        mem.set_u8(kLetterbox, 0x77);
        EXPECT_EQ(run({7, value}), 4u);
        EXPECT_EQ(mem.u8(kLetterbox), stored) << value;
    }
}

TEST_F(WorldCommandTest, TheFlagCommandSetsItsEventFlag) {
    stand_in(game::section01::fn::velm_event_flag_set);
    EXPECT_EQ(run({8, 513}), 4u);
    ASSERT_EQ(calls.calls().size(), 1u);
    EXPECT_EQ(calls.calls()[0].args[0], 513u);
}

TEST_F(WorldCommandTest, AnAreaChangeAsksForTheAreaWithItsTransition) {
    for (const std::int16_t area : {std::int16_t{0}, std::int16_t{412}}) {
        mem.set_u32(globals::kOwnDestination, 0xDEAD);
        EXPECT_EQ(run({9, h(area), 3}), 6u);
        EXPECT_EQ(mem.s32(globals::kOwnDestination), area) << "0 is an ordinary area number";
        EXPECT_EQ(mem.s32(globals::kExitCountdown), 0) << area;
    }
}

TEST_F(WorldCommandTest, TheNegativeDestinationsLeaveTheWorldForTheirModes) {
    struct Case {
        std::int16_t destination;
        std::uint32_t mode;
    };
    for (const Case c : {Case{-1, 30}, Case{-2, 31}, Case{-3, 38}}) {
        mem.set_u32(globals::kOwnDestination, 0xDEAD);
        mem.set_s32(globals::kExitCountdown, 0);
        EXPECT_EQ(run({9, h(c.destination), 5}), 6u);
        EXPECT_EQ(mem.u32(game::section00::kGameMode), c.mode) << c.destination;
        EXPECT_NE(mem.s32(globals::kExitCountdown), 0) << c.destination;
        EXPECT_EQ(mem.u32(globals::kOwnDestination), 0xDEADu) << "no area is asked for";
    }
}

TEST_F(WorldCommandTest, ARoomChangeAsksForTheRoomOfTheRoomTable) {
    mem.set_u32(kRoomTable + 4 * 3, 0x80345670);
    EXPECT_EQ(run({10, 3, 2}), 6u);
    EXPECT_EQ(mem.u32(globals::kRequestedRoom), 0x80345670u);
    EXPECT_EQ(mem.s8(globals::kRoomChangeTransition), 2);
}

// A patched script's room index before the table, or one whose word names no room in guest RAM,
// requests nothing: the room switch would read a room record there.
TEST_F(WorldCommandTest, ARoomChangeToNoRoomIsIgnored) {
    struct Case {
        std::int16_t index;
        std::uint32_t word;
    };
    for (const Case c : {Case{-1, 0x80345670}, Case{32767, 0xBADC0FFE}, Case{4, 0}, Case{5, 0x807FFFE0}}) {
        mem.set_u32(kRoomTable + static_cast<std::uint32_t>(4 * std::int32_t{c.index}), c.word);
        mem.set_u32(globals::kRequestedRoom, 0x80111110);
        mem.set_s8(globals::kRoomChangeState, 0);
        EXPECT_EQ(run({10, h(c.index), 2}), 6u) << c.index;
        EXPECT_EQ(mem.u32(globals::kRequestedRoom), 0x80111110u) << c.index;
        EXPECT_EQ(mem.s8(globals::kRoomChangeState), 0) << c.index;
    }
}

TEST_F(WorldCommandTest, TheFogCommandStoresColourBytesAndRangeHalfwords) {
    mem.set_u8(globals::kFogOn, 0);
    EXPECT_EQ(run({12, 300, 17, 255, h(-40), 9000}), 12u);
    EXPECT_EQ(mem.u8(globals::kFogRed), 44) << "300 keeps its low byte";
    EXPECT_EQ(mem.u8(globals::kFogGreen), 17);
    EXPECT_EQ(mem.u8(globals::kFogBlue), 255);
    EXPECT_EQ(mem.s16(globals::kFogNear), -40);
    EXPECT_EQ(mem.s16(globals::kFogFar), 9000);
    EXPECT_EQ(mem.u8(globals::kFogOn), 0) << "the room's fog switch is left alone";
}

}  // namespace cutscene_world_commands_test
