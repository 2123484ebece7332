// The running test and the frame gate read the game's state: the world module's processes alone,
// play mode, nothing changing the area or the room, the player's records in place and a state the
// native path covers; a kind-109 object may hold the player only while it is proven to be the one.
#include "native/preview/running_test.h"

#include "preview_fixture.h"

namespace preview_test {
namespace {

using velm::native_enemy::EnemyKindTable;

class RunningTest : public PreviewFixture {
protected:
    bool running() const { return native_gameplay_preview_running(ram.rdram()); }
    bool accepts() const { return native_gameplay_preview_accepts_frame(ram.rdram()); }
    void player_state(std::int32_t state) const { ram.mem().set_s32(pool_record(1) + 0x94, state); }
    void params(std::uint32_t offset, std::uint8_t value) const { ram.mem().set_u8(kParams + offset, value); }

    // A kind-109 holder in world slot 5: state 2, its work's first-call byte 1.
    std::uint32_t make_holder() {
        table_ = std::make_unique<EnemyKindTable>(
            std::vector<velm::native_enemy::EnemyKindRoutines>{{kSection3, 109, 0x801F0000, 0x801F0100, 0x801F0200}},
            section_loaded, nullptr);
        velm::native_enemy::native_enemy_set_kind_table(table_.get());
        const std::uint32_t holder = make_object(5, 109, 0x801F0100, 2);
        const GuestMemory mem = ram.mem();
        mem.set_u32(s3::object_kind_address(109), 0x801F0000);
        mem.set_u32(s3::object_kind_address(109) + 8, 0x801F0200);
        mem.set_u8(mem.u32(holder + 0x98) + 0x28, 1);
        mem.set_u32(world::kExitCountdown, 16);
        return holder;
    }

    std::unique_ptr<EnemyKindTable> table_;
};

TEST_F(RunningTest, TheOrdinaryWorldRunsAndEachDisturbanceStopsIt) {
    struct Disturbance {
        const char* name;
        std::uint32_t address;
        std::uint32_t value;
        bool byte;
    };
    const Disturbance disturbances[] = {
        {"world update entry", s0::kProcessSlots + 0x10, 0x801BB734, false},
        {"draw process group", s0::kProcessSlots + 20 + 0x0C, 0, false},
        {"slot 2 in state 1", s0::kProcessSlots + 40, 1, false},
        {"slot 7 in state 3", s0::kProcessSlots + 140, 3, false},
        {"area change", world::kAreaChangeState, 1, false},
        {"room change", world::kRoomChangeState, 1, true},
        {"blank frames", world::kBlankFrames, 2, false},
        {"in-world screen", world::kWorldMode, 2, false},
        {"cutscene", s3::kCutsceneRunning, 1, false},
        {"background switch", 0x801A9C88, 1, false},
        {"scene byte", 0x801B36EC, 1, true},
        {"no update pass", s0::kUpdatePassSwitch, 0, false},
        {"no draw pass", s0::kDrawPassSwitch, 0, false},
        {"player blocked", world::kExitCountdown, 3, false},
        {"player record unaligned", player::kObject, pool_record(1) + 2, false},
        {"parameters past the end", player::kParamsPointer, 0x807FFFAC, false},
        {"work block below the window", player::kWork, 0x7FFFFF00, false},
        {"character record past the end", player::kCharacter, 0x807FFFE4, false},
        {"parameter byte 0", kParams, 1, true},
        {"parameter mode byte", kParams + 0x2C, 1, true},
        {"flight byte while standing", kParams + 0x28, 1, true},
        {"uncovered player state", pool_record(1) + 0x94, 68, false},
    };
    begin();
    EXPECT_TRUE(running());
    EXPECT_TRUE(accepts());
    for (const Disturbance& d : disturbances) {
        SCOPED_TRACE(d.name);
        const GuestMemory mem = ram.mem();
        const std::uint32_t saved = d.byte ? mem.u8(d.address) : mem.u32(d.address);
        d.byte ? mem.set_u8(d.address, static_cast<std::uint8_t>(d.value)) : mem.set_u32(d.address, d.value);
        EXPECT_FALSE(running());
        EXPECT_FALSE(accepts());
        d.byte ? mem.set_u8(d.address, static_cast<std::uint8_t>(saved)) : mem.set_u32(d.address, saved);
        EXPECT_TRUE(running());
    }
}

TEST_F(RunningTest, RunningNeedsATimelineAndTheSessionTheGateDoesNot) {
    EXPECT_FALSE(running());
    EXPECT_TRUE(accepts());
    begin();
    session_flag() = false;
    EXPECT_FALSE(running());
    EXPECT_TRUE(accepts());
}

TEST_F(RunningTest, PlayerStatesOutsideTheGroundListTakeTheFlightTest) {
    struct StateCase {
        std::int32_t state;
        std::uint8_t flight;
        bool expected;
    };
    const StateCase cases[] = {
        {19, 0, true}, {20, 0, false}, {20, 1, true},  {27, 0, false}, {27, 1, true}, {48, 1, true},
        {57, 1, true}, {59, 0, true},  {63, 0, false}, {68, 1, false}, {32, 0, true}, {31, 1, false},
    };
    begin();
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.state);
        player_state(c.state);
        params(0x28, c.flight);
        EXPECT_EQ(running(), c.expected);
    }
}

TEST_F(RunningTest, RidingAndSwimmingStatesNeedTheirParameterBytes) {
    begin();
    params(0x2C, 1);
    player_state(49);
    EXPECT_TRUE(running());
    // State 63 needs the party's byte +1 positive as a signed byte.
    player_state(63);
    ram.mem().set_u8(kPartyPair + 1, 0x80);
    EXPECT_FALSE(running());
    ram.mem().set_u8(kPartyPair + 1, 1);
    EXPECT_TRUE(running());
    // An unusable party pointer takes both away.
    ram.mem().set_u32(player::kPartyPair, 0x807FFFFF);
    EXPECT_FALSE(running());
    player_state(56);
    EXPECT_TRUE(running());
    params(0x28, 1);
    EXPECT_FALSE(running());
}

TEST_F(RunningTest, AHolderCountsOnlyOnceProvenInTheObjectPass) {
    const std::uint32_t holder = make_holder();
    begin();
    EXPECT_FALSE(running());
    EXPECT_FALSE(accepts());

    GameplayPreviewState& state = preview_state();
    ram.mem().set_u32(s3::kCurrentObject, holder);
    {
        const velm::native_time::ContinuousSimulationScope scope{{1'000, kThreeFieldTick, 0, 0}};
        state.objects_pass = true;
        EXPECT_TRUE(running());
        state.objects_pass = false;
    }
    // The proven holder stays valid after the pass, in the same generation.
    EXPECT_TRUE(running());
    EXPECT_TRUE(accepts());

    // A holder in another state breaks the identity and the cache with it.
    ram.mem().set_s32(holder + 0x94, 3);
    EXPECT_FALSE(accepts());
    ram.mem().set_s32(holder + 0x94, 2);
    EXPECT_FALSE(accepts());
}

TEST_F(RunningTest, AHoldCacheDoesNotOutliveItsGeneration) {
    const std::uint32_t holder = make_holder();
    begin();
    GameplayPreviewState& state = preview_state();
    const std::uint32_t model = ram.mem().u32(holder + 0x74);
    const HoldIdentity hold{holder, ram.mem().u32(holder + 0x98), model, model_serial(model), state.generation, true};
    EXPECT_TRUE(native_preview_hold_identity_valid(ram.rdram(), hold));
    state.hold = hold;
    EXPECT_TRUE(accepts());
    begin();
    EXPECT_FALSE(native_preview_hold_identity_valid(ram.rdram(), hold));
    state.hold = hold;
    EXPECT_FALSE(accepts());
}

}  // namespace
}  // namespace preview_test
