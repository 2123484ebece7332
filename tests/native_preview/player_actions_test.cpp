// The player's actions and contacts that the slice step fires at the exact slice.
#include "native/preview/player_actions.h"

#include "preview_fixture.h"

#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section03/contact_detection.h"
#include "game/section03/contact_handling.h"
#include "game/section03/player_item_states.h"
#include "game/section03/player_items.h"

namespace preview_test {
namespace {

class PlayerActions : public PreviewFixture {
protected:
    PlayerActions() {
        test_support::add_guest_function(s3::fn::velm_player_item_use_28_motion, [this](std::uint8_t*, guest_context*) {
            ++replays;
            EXPECT_TRUE(preview_state().action_replay_pass);
        });
        test_support::add_guest_function(s3::fn::velm_player_probe_ahead,
                                         [this](std::uint8_t*, guest_context*) { ++probes; });
        register_model(kPlayerModel, 11);
        register_model(kPartnerModel, 12);
    }
    void stage(std::int32_t item) const { s0::velm_game_state{ram.mem()}.current_item = item; }
    void place(std::uint32_t index, float x) const { ram.mem().set_f32(pool_record(index) + 0x9C, x); }
    float x_of(std::uint32_t index) const { return ram.mem().f32(pool_record(index) + 0x9C); }

    int replays = 0;
    int probes = 0;
};

TEST_F(PlayerActions, AHeldShotRestingOnItsFrameFiresAtTheEndOfTheTickOnly) {
    ram.mem().set_s32(pool_record(1) + 0x94, 28);
    stage(13);
    ram.mem().set_u8(kPlayerModel + 0x7C, 0x08);
    ram.mem().set_f32(kPlayerModel + 0x64, 18.0f);
    // The animation stands still at frame 18, so no slice sees it cross a frame.
    velm::native_model::NativeModelRecord& model = velm::native_model::native_model_simulation().records[kPlayerModel];
    model.slice_advance.emplace();
    model.advance_count = 1;
    model.last_step_start = model.last_step_end = 18.0;
    begin();
    // 25 ms of a 50 ms tick: no slice ends the tick.
    update(kStart + 25'000'000);
    EXPECT_EQ(replays, 0);
    update(kStart + 50'000'000);
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(probes, 0);
    EXPECT_FALSE(preview_state().action_replay_pass);
    // Off its frame the shot waits for the animation.
    ram.mem().set_f32(kPlayerModel + 0x64, 17.5f);
    update(kStart + 100'000'000);
    EXPECT_EQ(replays, 1);
}

TEST_F(PlayerActions, TheRewindPutsTheActorsWhereTheTickStartedAndAnswersWhereTheyWere) {
    begin();
    place(1, 10.0f);
    place(2, 20.0f);
    preview_state().tick_start_actors = native_preview_snapshot_actor_pair(ram.rdram());
    ASSERT_TRUE(preview_state().tick_start_actors.valid);
    place(1, 15.0f);
    place(2, 25.0f);

    stage(3);
    EXPECT_FALSE(native_preview_rewind_actor_pair(ram.rdram()).snapshot.valid);
    EXPECT_EQ(x_of(1), 15.0f);

    stage(2);
    const ActorPairRewind rewind = native_preview_rewind_actor_pair(ram.rdram());
    ASSERT_TRUE(rewind.snapshot.valid);
    EXPECT_EQ(rewind.snapshot.positions[0][0], 15.0f);
    EXPECT_EQ(rewind.snapshot.positions[1][0], 25.0f);
    EXPECT_EQ(x_of(1), 10.0f);
    EXPECT_EQ(x_of(2), 20.0f);

    // A second actor that is another model now gives no reference.
    place(1, 15.0f);
    ram.mem().set_u32(pool_record(2) + 0x74, kPartnerModel + 0x40);
    register_model(kPartnerModel + 0x40, 13);
    EXPECT_FALSE(native_preview_rewind_actor_pair(ram.rdram()).snapshot.valid);
    EXPECT_EQ(x_of(1), 15.0f);
}

class ContactReplay : public PreviewFixture {
protected:
    ContactReplay() {
        const GuestMemory mem = ram.mem();
        mem.set_u16(s0::kPadNewlyPressed, 0x4000);
        mem.set_u16(s0::kCurrentPadNewlyPressed, 0x0001);
        mem.set_s16(kPlayerWork + 0xD4, 12);
        answer(s3::fn::velm_player_in_free_state, 1);
        answer(s3::fn::velm_world_message_pending, 0);
        answer(s3::fn::velm_contact_can_start, 1);
        test_support::add_guest_function(
            s3::fn::velm_contact_player_can_touch, [](std::uint8_t* rdram, guest_context* c) {
                const GuestMemory m{rdram};
                const std::uint32_t work = m.u32(static_cast<std::uint32_t>(c->r[reg::a0]) + 0x98);
                c->r[reg::v0] = m.s16(work + 0xD4) == -1 ? 1 : 0;
            });
        test_support::add_guest_function(s3::fn::velm_object_hit_test, [this](std::uint8_t*, guest_context* c) {
            c->r[reg::v0] = touching.contains(static_cast<std::uint32_t>(c->r[reg::a1])) ? 1 : 0;
        });
        test_support::add_guest_function(s3::fn::velm_s3_801DCDF0, [this](std::uint8_t*, guest_context* c) {
            registered = static_cast<std::uint32_t>(c->r[reg::a1]);
            c->r[reg::v0] = 1;
        });
        test_support::add_guest_function(s3::fn::velm_player_contact_dispatch,
                                         [this](std::uint8_t* rdram, guest_context*) {
                                             dispatched_with = GuestMemory{rdram}.u16(s0::kCurrentPadNewlyPressed);
                                         });
        for (const std::uint32_t slot : {3u, 5u, 7u}) {
            const std::uint32_t object = make_object(slot, static_cast<std::int16_t>(40 + slot), 0x801E5D84);
            ram.mem().set_s16(ram.mem().u32(object + 0x98) + 0x7C, -1);
            ram.mem().set_s16(ram.mem().u32(object + 0x98) + 0xD4, 9);
            ram.mem().set_u8(s3::object_kind_address(40 + static_cast<std::int32_t>(slot)) + 0x31, 1);
        }
        // Slot 3's kind lets the scan go on past it.
        ram.mem().set_u8(s3::object_kind_address(43) + 0x2C, 1);
    }

    void answer(std::uint32_t address, std::uint32_t v0) const {
        test_support::add_guest_function(address, [v0](std::uint8_t*, guest_context* c) { c->r[reg::v0] = v0; });
    }
    void replay() {
        const velm::native_time::ContinuousSimulationScope scope{{1'000, kThreeFieldTick, 0, 0}};
        native_preview_replay_player_contact(ram.rdram(), &ctx);
    }

    std::set<std::uint32_t> touching;
    std::uint32_t registered = 0;
    std::uint16_t dispatched_with = 0;
};

TEST_F(ContactReplay, TheBPressGoesToTheFirstTouchingObjectThatEndsTheScan) {
    touching = {world_object_record(3), world_object_record(5), world_object_record(7)};
    replay();
    EXPECT_EQ(registered, world_object_record(5));
    EXPECT_EQ(dispatched_with, 0x4001);
    EXPECT_EQ(ram.mem().u16(s0::kCurrentPadNewlyPressed), 0x0001);
    // Every forced contact slot is back.
    EXPECT_EQ(ram.mem().s16(kPlayerWork + 0xD4), 12);
    EXPECT_EQ(ram.mem().s16(kWorkBase + 0x300 + 0xD4), 9);
}

TEST_F(ContactReplay, OnlyTouchingObjectsThatLetTheScanGoOnMakeTheLastOneTheChoice) {
    touching = {world_object_record(3)};
    replay();
    EXPECT_EQ(registered, world_object_record(3));
}

TEST_F(ContactReplay, NothingHappensWithoutTheBPressOrOnAPickup) {
    touching = {world_object_record(5)};
    ram.mem().set_u16(s0::kPadNewlyPressed, 0x8000);
    replay();
    EXPECT_EQ(registered, 0u);
    ram.mem().set_u16(s0::kPadNewlyPressed, 0x4000);
    ram.mem().set_s16(kWorkBase + 0x500 + 0x20, 112);
    ram.mem().set_u8(s3::object_kind_address(112) + 0x31, 1);
    replay();
    EXPECT_EQ(registered, 0u);
}

}  // namespace
}  // namespace preview_test
