// Controller input samples lent to slices and flushed to the game, and the hand-over of models
// between a native program and the game's own path.
#include "model_fixture.h"
#include "slice_helpers.h"
#include "throws_message.h"

#include "native/input_samples.h"
#include "native/simulation_scope.h"

#include <limits>
#include <stdexcept>

namespace input_and_owners_test {

using namespace model_test;
using namespace velm::native_input;

constexpr std::uint32_t kConnectedMask = 0x801A48B4;
constexpr std::uint32_t kPads = 0x80171560;
constexpr std::uint32_t kButtons = 0x801A9504;
constexpr std::uint32_t kPressed = 0x801A48EC;
constexpr std::uint32_t kDirections = 0x801A39E2;
constexpr std::uint32_t kStickX = 0x80171578;
constexpr std::uint32_t kHeldNotNew = 0x801A9548;
constexpr std::uint32_t kHeldOrPressed = 0x801A44E0;

class InputSamples : public ModelFixture {
protected:
    void pad(int i, std::uint16_t buttons, std::int8_t x = 0, std::int8_t y = 0, std::uint8_t error = 0) {
        const std::uint32_t record = kPads + 6u * static_cast<std::uint32_t>(i);
        mem().set_u16(record, buttons);
        mem().set_s8(record + 2, x);
        mem().set_s8(record + 3, y);
        mem().set_u8(record + 4, error);
    }
};

TEST_F(InputSamples, TheStickGivesDirectionsFromFiftyOn) {
    struct Case {
        std::int8_t x, y;
        std::uint16_t directions;
    };
    const Case cases[] = {
        {50, 0, 0x0100}, {-50, 0, 0x0200}, {0, 50, 0x0800}, {0, -50, 0x0400}, {49, -49, 0}, {127, -128, 0x0500},
    };
    mem().set_u8(kConnectedMask, 0x01);
    for (const Case& c : cases) {
        pad(0, 0, c.x, c.y);
        NativeControllerState state[kControllers];
        native_input_read_pads(ram.rdram(), state);
        EXPECT_EQ(state[0].directions, c.directions) << int{c.x} << "," << int{c.y};
        EXPECT_EQ(state[0].connected, 1);
    }
    pad(0, 0x8000, 60, 0, 1);
    NativeControllerState state[kControllers];
    native_input_read_pads(ram.rdram(), state);
    EXPECT_EQ(state[0].buttons, 0) << "a pad with an error reads as all zero";
    EXPECT_EQ(state[0].connected, 0);
    EXPECT_EQ(state[1].connected, 0) << "not in the mask";
}

TEST_F(InputSamples, ASliceSeesThePressesUpToItsMomentAndGivesTheArraysBack) {
    mem().set_u8(kConnectedMask, 0x03);
    pad(0, 0);
    native_input_begin_capture(ram.rdram(), 100);
    pad(0, 0x8000);
    native_input_sample_at(ram.rdram(), 200);
    pad(0, 0);
    native_input_sample_at(ram.rdram(), 300);
    pad(0, 0x8000);
    native_input_sample_at(ram.rdram(), 400);
    EXPECT_EQ(native_input_next_sample_time(200, 400), 300) << "samples at after and limit are ignored";
    EXPECT_EQ(native_input_next_sample_time(300, 400), 400);
    mem().set_u16(kButtons, 0x1234);
    {
        NativeInputOwnership guard;
        native_input_acquire_guest_controllers(guard, ram.rdram(), 350);
        EXPECT_EQ(mem().u16(kButtons), 0) << "released again at 300";
        EXPECT_EQ(mem().u16(kPressed), 0x8000) << "down, up: pressed once";
        EXPECT_EQ(native_input_queued(), 1u) << "the sample at 400 stays queued";
        NativeInputOwnership nested;
        EXPECT_THROW_MESSAGE(native_input_acquire_guest_controllers(nested, ram.rdram(), 360), std::logic_error,
                             "Invalid native input ownership");
    }
    EXPECT_EQ(mem().u16(kButtons), 0x1234) << "the guard gives the game's value back";
    EXPECT_FALSE(native_input_owned());
    EXPECT_THROW_MESSAGE(native_input_sample_at(ram.rdram(), 399), std::logic_error,
                         "Input sample time moved backwards");
    EXPECT_EQ(native_input_queued(), 1u);
}

TEST_F(InputSamples, AGuardTakenBeforeAFlushWritesNothingBack) {
    mem().set_u8(kConnectedMask, 0x01);
    pad(0, 0x0010, 60);
    native_input_begin_capture(ram.rdram(), 0);
    NativeInputOwnership guard;
    mem().set_u16(kDirections, 0x7777);
    native_input_acquire_guest_controllers(guard, ram.rdram(), 10);
    EXPECT_EQ(mem().u16(kDirections), 0x0100);
    EXPECT_EQ(mem().s8(kStickX), 60);
    native_input_flush_to_game(ram.rdram());
    native_input_release_guest_controllers(guard);
    EXPECT_EQ(mem().u16(kDirections), 0x0100) << "stale: the capture ended";
    EXPECT_FALSE(native_input_owned());
    EXPECT_FALSE(native_input_capture_active());
}

TEST_F(InputSamples, TheFlushLeavesTheGamesNextTickItsStateAndControllerZerosB) {
    mem().set_u8(kConnectedMask, 0x03);
    pad(0, 0x8000);
    pad(1, 0x0001);
    native_input_begin_capture(ram.rdram(), 0);
    pad(0, 0xC000);
    pad(1, 0x0003);
    native_input_sample_at(ram.rdram(), 5);
    mem().set_u16(kHeldNotNew, 0x4000);
    mem().set_u16(kHeldOrPressed, 0x0000);
    native_input_flush_to_game(ram.rdram());
    // Controller 0: buttons 0xC000, pressed 0x4000; bit 0x4000 stays the game's.
    EXPECT_EQ(mem().u16(kHeldNotNew), 0xC000);
    EXPECT_EQ(mem().u16(kHeldOrPressed), 0x8000);
    // Controller 1: buttons 3, pressed 2.
    EXPECT_EQ(mem().u16(kHeldNotNew + 2), 0x0001);
    EXPECT_EQ(mem().u16(kHeldOrPressed + 2), 0x0003);
    EXPECT_EQ(native_input_queued(), 0u);
}

TEST_F(InputSamples, ControllerZerosBFollowsTheKeptBits) {
    mem().set_u8(kConnectedMask, 0x01);
    pad(0, 0xC000);
    native_input_begin_capture(ram.rdram(), 0);
    mem().set_u16(kButtons, 0x0000);
    mem().set_u16(kPressed, 0x4000);
    velm::native_input::native_input_keep_game_b_button(ram.rdram());
    NativeInputOwnership guard;
    native_input_acquire_guest_controllers(guard, ram.rdram(), 1);
    EXPECT_EQ(mem().u16(kButtons), 0x8000) << "the game had B up";
    EXPECT_EQ(mem().u16(kPressed), 0x4000) << "and pressed";
}

using ModelOwners = ModelFixture;

TEST_F(ModelOwners, TheHandoffClockOnlyMovesForward) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    begin_tick(1'000);
    hook(site::kModelAdvanceSite, model, bits(1.0f));
    mem().set_f32(model + 0x64, 3.0f);
    EXPECT_THROW_MESSAGE(native_model_handoff_clock(simulation, ram.rdram(), 999), std::logic_error,
                         "Model handoff clock moved backwards");
    EXPECT_EQ(record(model).tick_observation->tick_clock, 1'000);
    native_model_handoff_clock(simulation, ram.rdram(), 1'500);
    EXPECT_EQ(record(model).tick_observation->tick_clock, 1'500);
    EXPECT_THROW_MESSAGE(native_model_handoff_clock(simulation, ram.rdram(), -1), std::logic_error,
                         "Model handoff inside frame or invalid clock");
}

TEST_F(ModelOwners, AcquisitionRewindsOnlyModelsDrivenAtTheObservedSpeed) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    begin_tick(0);
    hook(site::kModelEvaluateSite, model);
    hook(site::kModelAdvanceSite, model, bits(1.0f));
    mem().set_f32(model + 0x64, 3.0f);
    EXPECT_THROW_MESSAGE(native_model_acquire_owners(simulation, ram.rdram(), {}, false), std::logic_error,
                         "Model simulation acquisition outside owner boundary");
    native_model_acquire_owners(
        simulation, ram.rdram(), [](std::uint32_t) { return 2.0f; }, false);
    EXPECT_EQ(bits(time_of(model)), bits(3.0f)) << "another speed than the game's step";
    native_model_acquire_owners(
        simulation, ram.rdram(), [](std::uint32_t) { return 1.0f; }, false);
    EXPECT_EQ(bits(time_of(model)), bits(2.0f)) << "back to the start of the tick";
    EXPECT_FALSE(record(model).tick_observation.has_value());
}

TEST_F(ModelOwners, AHandedOffModelHasANativeFrameUntilTheGameChangesIt) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    {
        const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 1.0f);
        EXPECT_THROW_MESSAGE(native_model_handoff_to_game(simulation, ram.rdram()), std::logic_error,
                             "Original model handoff before owner drain");
        EXPECT_FALSE(native_model_has_native_frame(ram.rdram(), model)) << "inside a slice";
    }
    native_model_handoff_to_game(simulation, ram.rdram());
    EXPECT_TRUE(native_model_has_native_frame(ram.rdram(), model));
    EXPECT_EQ(bits(record(model).handoff->time), bits(2.0f)) << "the time the tick began with";
    mem().set_u32(model + 0x60, kChannelArrayBase + 0x800);
    EXPECT_FALSE(native_model_has_native_frame(ram.rdram(), model));
}

TEST_F(ModelOwners, AResettingAcquisitionClearsEveryModelsHandoff) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    {
        const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 1.0f);
    }
    native_model_handoff_to_game(simulation, ram.rdram());
    record(model).drained_slice = native_test::kHalfTick;
    const ModelOwnerSpeed nobody = [](std::uint32_t) { return std::optional<float>{}; };
    native_model_acquire_owners(simulation, ram.rdram(), nobody, false);
    EXPECT_TRUE(record(model).handoff.has_value()) << "not the owner's model";
    native_model_acquire_owners(simulation, ram.rdram(), nobody, true);
    EXPECT_FALSE(record(model).handoff.has_value());
    EXPECT_FALSE(record(model).drained_slice.has_value());
}

TEST_F(ModelOwners, ACapturedActorIsCurrentWhileItsObjectKeepsItsModel) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t owner = create(0, 10.0f, 0.0f);
    const std::uint32_t actor = create(1, 10.0f, 0.0f);
    constexpr std::uint32_t kObject = 0x80540000;
    constexpr std::uint32_t kHeld = 0x80550000;
    mem().set_u32(kObject + 148, 1);
    mem().set_u32(kObject + 152, 0x80541000);
    mem().set_u32(kObject + 116, actor);
    native_model_capture_actor(simulation, ram.rdram(), owner, kHeld, kObject);
    EXPECT_TRUE(native_model_captured_actor_current(simulation, ram.rdram(), owner, kHeld, kObject));
    hook(site::kModelFreeSite, actor);
    create(1, 10.0f, 0.0f);
    EXPECT_FALSE(native_model_captured_actor_current(simulation, ram.rdram(), owner, kHeld, kObject))
        << "a new model at the same address";
    mem().set_u32(kObject + 148, 0);
    native_model_capture_actor(simulation, ram.rdram(), owner, kHeld, kObject);
    EXPECT_EQ(record(owner).captured_actors.count(kHeld), 0u) << "a free object is forgotten";
}

}  // namespace input_and_owners_test
