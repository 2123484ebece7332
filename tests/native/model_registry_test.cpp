// The registry of heap models: bone trees, registration, serials, the game's own tick step, region
// release and the model library's sites a native frame allows.
#include "model_fixture.h"
#include "slice_helpers.h"
#include "throws_message.h"

#include "native/simulation_scope.h"

#include <stdexcept>

namespace model_registry_test {

using namespace model_test;

using ModelRegistry = ModelFixture;

TEST_F(ModelRegistry, BoneTreeIsWalkedDepthFirstLastChildFirst) {
    const std::uint32_t model = make_model(0, 10.0f, 0.0f, 0, 2);
    const std::uint32_t root = kBoneBase;
    // A grandchild under the first child shows the walk goes deep before it goes on.
    const std::uint32_t first = root + 0x100;
    const std::uint32_t grandchild = root + 0x800;
    mem().set_u32(first + 12, kChildrenBase + 0x800);
    mem().set_s32(first + 16, 1);
    mem().set_u32(kChildrenBase + 0x800, grandchild);
    mem().set_s32(grandchild + 16, 0);
    std::vector<std::uint32_t> order;
    for (const NativeBoneEntry& bone : native_model_read_bone_tree(ram.rdram(), model)) {
        order.push_back(bone.bone);
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{root, root + 0x200, first, grandchild}));
}

TEST_F(ModelRegistry, ABoneThatIsItsOwnChildIsRefused) {
    const std::uint32_t model = make_model(0, 10.0f, 0.0f, 0, 1);
    mem().set_u32(kChildrenBase, kBoneBase);
    EXPECT_THROW_MESSAGE(native_model_read_bone_tree(ram.rdram(), model), std::logic_error,
                         "Cyclic/aliased model bone tree");
    mem().set_u32(kChildrenBase, kBoneBase + 0x100);
    mem().set_s32(kBoneBase + 0x100 + 16, -1);
    EXPECT_THROW_MESSAGE(native_model_read_bone_tree(ram.rdram(), model), std::logic_error,
                         "Negative model child count");
}

TEST_F(ModelRegistry, AThousandBoneChainIsWalkedWithoutRecursion) {
    const std::uint32_t model = make_model(0, 10.0f, 0.0f, 0, 0);
    constexpr std::uint32_t kBones = 1000;
    constexpr std::uint32_t kChain = 0x80400000;
    mem().set_u32(model + 0x5C, kChain);
    for (std::uint32_t i = 0; i < kBones; ++i) {
        const std::uint32_t bone = kChain + 0x100 * i;
        const bool last = i + 1 == kBones;
        mem().set_s32(bone + 16, last ? 0 : 1);
        mem().set_u32(bone + 12, bone + 0x80);
        mem().set_u32(bone + 0x80, bone + 0x100);
    }
    const std::vector<NativeBoneEntry> bones = native_model_read_bone_tree(ram.rdram(), model);
    ASSERT_EQ(bones.size(), kBones);
    EXPECT_EQ(bones.back().bone, kChain + 0x100 * (kBones - 1));
}

TEST_F(ModelRegistry, AddressesOutsideGameRdramAreRefused) {
    struct Case {
        std::uint32_t address;
        std::uint32_t length;
        bool accepted;
    };
    const Case cases[] = {
        {0x80000000, 132, true},  {0x807FFF7C, 132, true}, {0x807FFF80, 132, false},
        {0x80100002, 132, false}, {0x7FFFFFFC, 4, false},  {0x807FFFF8, 8, true},
    };
    for (const Case& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(native_model_check_rdram_range(c.address, c.length)) << std::hex << c.address;
        } else {
            EXPECT_THROW_MESSAGE(native_model_check_rdram_range(c.address, c.length), std::logic_error,
                                 "Model animation address outside game RDRAM");
        }
    }
}

TEST_F(ModelRegistry, ModelsBornInASliceAreMarkedAndSerialsCountUp) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t plain = create(0, 10.0f, 0.0f);
    std::uint32_t in_slice = 0;
    {
        const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
        in_slice = create(1, 10.0f, 0.0f);
    }
    EXPECT_FALSE(native_model_birth_state(simulation, plain));
    EXPECT_TRUE(native_model_birth_state(simulation, in_slice));
    EXPECT_EQ(native_model_registration_serial(simulation, plain), 1u);
    EXPECT_EQ(native_model_registration_serial(simulation, in_slice), 2u);
    EXPECT_EQ(native_model_animation_serial(simulation, in_slice), 2u);
    EXPECT_EQ(native_model_registration_serial(simulation, kModelBase + 0x1000), 0u) << "unregistered";
    EXPECT_THROW_MESSAGE(native_model_birth_state(simulation, kModelBase + 0x1000), std::logic_error,
                         "Unknown native birth owner");
}

TEST_F(ModelRegistry, AFlagChangeToTheStateItHasKeepsTheAnimationSerial) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 0.0f, kModelPaused);
    const std::uint64_t before = native_model_animation_serial(simulation, model);
    hook(site::kModelSetAnimPausedSite, model, 1);
    EXPECT_EQ(native_model_animation_serial(simulation, model), before) << "already paused";
    hook(site::kModelSetAnimHoldSite, model, 0);
    EXPECT_EQ(native_model_animation_serial(simulation, model), before) << "hold already clear";
    hook(site::kModelSetAnimPausedSite, model, 2);
    EXPECT_EQ(native_model_animation_serial(simulation, model), before + 1) << "a toggle always changes";
    hook(site::kModelSetAnimTimeSite, model, 3);
    EXPECT_EQ(native_model_started_animation_serial(simulation, model), before + 2);
}

TEST_F(ModelRegistry, ARegionReleaseRemovesTheModelsItCovers) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    const std::uint32_t other = create(1, 10.0f, 0.0f);
    const std::uint32_t bone = kBoneBase + 0x100;
    hook(site::kHeapRegionSite, bone, 31);
    EXPECT_NE(simulation.find(model), nullptr) << "a region under 32 bytes is not set up";
    hook(site::kHeapRegionSite, bone, 32);
    EXPECT_EQ(simulation.find(model), nullptr) << "its 32 bytes cover a bone";
    EXPECT_NE(simulation.find(other), nullptr);
    hook(site::kHeapRegionSite, kHeaderBase + 0x100, 32);
    EXPECT_EQ(simulation.find(other), nullptr) << "its header word points into the region";
}

TEST_F(ModelRegistry, TheGameStepIsObservedAsTheGameTakesIt) {
    struct Case {
        const char* name;
        float time;
        float speed;
        std::uint8_t flags;
        float after;
    };
    const Case cases[] = {
        {"plain", 2.5f, 1.5f, 0, 4.0f},
        {"paused stays", 2.5f, 1.5f, kModelPaused, 2.5f},
        {"wraps past the end", 9.5f, 1.0f, 0, 0.5f},
        {"holds at the end", 9.5f, 1.0f, kModelHold, 10.0f},
        {"wraps below zero", 0.5f, -1.0f, 0, 9.5f},
    };
    for (const Case& c : cases) {
        const std::uint32_t model = create(0, 10.0f, c.time, c.flags);
        begin_tick(5'000);
        hook(site::kModelAdvanceSite, model, bits(c.speed));
        const NativeModelRecord& observed = record(model);
        ASSERT_TRUE(observed.tick_observation.has_value()) << c.name;
        EXPECT_EQ(bits(observed.tick_observation->time_after), bits(c.after)) << c.name;
        EXPECT_EQ(observed.tick_observation->tick_clock, 5'000) << c.name;
    }
    mem().set_u32(kDividerWord, 4);
    const std::uint32_t model = create(1, 10.0f, 0.0f);
    begin_tick(6'000);
    hook(site::kModelAdvanceSite, model, bits(1.0f));
    EXPECT_FALSE(record(model).tick_observation.has_value()) << "an unreviewed divider";
}

TEST_F(ModelRegistry, ANativeFrameAcceptsOnlyReleasesAndIgnoresPoseBuilds) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    simulation.frame_active = true;
    EXPECT_NO_THROW(hook(site::kModelEvaluateSite, model));
    EXPECT_FALSE(record(model).drawn_time.has_value());
    EXPECT_THROW_MESSAGE(hook(site::kModelSetAnimTimeSite, model, 1), std::logic_error,
                         "Unreviewed animation command inside native draw");
    EXPECT_THROW_MESSAGE(hook(0x80039000, model), std::logic_error, "Unknown model animation hook");
    EXPECT_THROW_MESSAGE(native_model_simulation_reset(simulation), std::logic_error,
                         "Model reset during active frame");
    hook(site::kModelFreeSite, model);
    EXPECT_EQ(simulation.find(model), nullptr);
}

}  // namespace model_registry_test
