// Channel evaluation (linear and Hermite curves into node transforms and morph weights) and the
// time advance with its loop, hold and end rules.
#include "game/section00/model_animation.h"
#include "game/section00/model_morph.h"
#include "game/section00/model_properties.h"
#include "model_fixture.h"
#include "runtime/native_hooks/models.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using namespace game::section00;
using namespace section00_test;

class ModelAnimationTest : public ModelTest {
protected:
    // Binds an animation of `channels` channels; channel 0 is given before the bind.
    std::uint32_t bound(std::int16_t channels) {
        plant_animation(channels);
        const std::uint32_t a = create();
        call(velm_model_set_animation, {a, kAnimData});
        return a;
    }
    void evaluate_at(std::uint32_t a, float t) {
        instance(a).time = t;
        call(velm_s0_800393C4, {a});
    }
};

TEST_F(ModelAnimationTest, LinearCurvesInterpolateHoldAndStartFromTheFirstKey) {
    set_channel(0, 5, 1, 3, 0);  // rotation y of node 3 by curve 0
    set_curve(0, 0, {{0.0f, 10.0f}, {2.0f, 20.0f}, {6.0f, 0.0f}});
    const std::uint32_t a = bound(1);
    struct Case {
        float time, value;
    };
    const Case cases[] = {{0.0f, 10.0f}, {1.0f, 15.0f}, {2.0f, 20.0f}, {4.0f, 10.0f},
                          {5.5f, 2.5f},  {6.0f, 0.0f},  {9.0f, 0.0f},  {-1.0f, 10.0f}};
    const velm_model_node three = node_of(a, 3);
    for (const Case& c : cases) {
        evaluate_at(a, c.time);
        EXPECT_EQ(bits(three.rotation_y), bits(c.value)) << c.time;
    }
    EXPECT_EQ(three.rotation_x, 90.0f + 200.0f + 3.0f) << "the other components keep the bound pose";
}

TEST_F(ModelAnimationTest, OneKeyHoldsItsValueAndNoKeysGiveZero) {
    set_channel(0, 6, 2, 4, 0);
    set_channel(1, 6, 0, 4, 1);
    set_curve(0, 0, {{3.0f, 7.0f}});
    set_curve(1, 1, {});
    const std::uint32_t a = bound(2);
    evaluate_at(a, 5.0f);
    EXPECT_EQ(node_of(a, 4).scale_z, 7.0f);
    EXPECT_EQ(bits(node_of(a, 4).scale_x), bits(0.0f));
}

TEST_F(ModelAnimationTest, HermiteCurvesMatchTheSinglePrecisionSteps) {
    mem.set_f64(kHermiteNumerator, 1.0);
    mem.set_f64(kHermiteFactor3, 3.0);
    set_channel(0, 6, 0, 1, 0);  // scale x of node 1
    std::vector<std::vector<float>> keys;
    for (const auto& key : model_expected::kHermiteKeys) {
        keys.push_back({std::bit_cast<float>(key[0]), std::bit_cast<float>(key[1]), std::bit_cast<float>(key[2]),
                        std::bit_cast<float>(key[3])});
    }
    set_curve(0, 1, keys);
    const std::uint32_t a = bound(1);
    for (const auto& c : model_expected::kHermiteValues) {
        evaluate_at(a, std::bit_cast<float>(c.time));
        EXPECT_EQ(bits(node_of(a, 1).scale_x), c.value) << std::bit_cast<float>(c.time);
    }
}

TEST_F(ModelAnimationTest, ChannelsStoreByTypeAndComponentAndSkipTheOthers) {
    // Each channel's curve holds a value of its own; a translation is multiplied by the model's
    // translation scale.
    set_channel(0, 4, 0, 1, 0);  // translation x of node 1
    set_channel(1, 5, 2, 2, 1);  // rotation z of node 2
    set_channel(2, 6, 1, 4, 2);  // scale y of node 4
    set_channel(3, 7, 0, 1, 3);
    set_channel(4, 8, 0, 1, 3);
    set_channel(5, 9, 0, 1, 3);
    set_channel(6, 4, 3, 1, 3);  // component 3: nothing
    set_channel(7, 4, 0, 9, 3);  // node 9: nothing
    for (std::uint32_t n = 0; n < 4; ++n) {
        set_curve(n, 0, {{0.0f, 1.5f + static_cast<float>(n)}});
    }
    const std::uint32_t a = bound(8);
    const std::vector<std::uint32_t> node1_before = ram.read_words(node_of(a, 1).address(), 33);
    evaluate_at(a, 2.0f);
    std::vector<std::uint32_t> node1_expected = node1_before;
    node1_expected[0x14 / 4] = bits(1.5f * 3.0f);
    EXPECT_EQ(ram.read_words(node_of(a, 1).address(), 33), node1_expected);
    EXPECT_EQ(node_of(a, 2).rotation_z, 2.5f);
    EXPECT_EQ(node_of(a, 4).scale_y, 3.5f);
}

TEST_F(ModelAnimationTest, MorphChannelsNeedTheVertexCopies) {
    // Morph target 0 moves vertex 1 to x = 100.
    const std::uint32_t target = kModelData + kMorphTargetOffset;
    mem.set_s16(target, 1);
    mem.set_s16(target + 2, 100);
    mem.set_s16(target + 12, -1);
    set_channel(0, 10, 0, 0, 0);
    set_curve(0, 0, {{0.0f, 0.5f}});
    const std::uint32_t a = bound(1);
    mem.set_u32(kNextBankIndex, 0);
    evaluate_at(a, 1.0f);  // no copies yet: nothing to write into
    call(velm_model_copy_vertex_banks, {a});
    const std::uint32_t out = instance(a).vertex_copy[0];
    EXPECT_EQ(mem.s16(out + 16), 11);
    evaluate_at(a, 1.0f);
    EXPECT_EQ(mem.s16(out + 16), 55) << "11 + (100 - 11) x 0.5";
}

TEST_F(ModelAnimationTest, TheAdvanceLoopsHoldsAndFlagsTheEnd) {
    struct Case {
        float time, step;
        std::uint8_t flags;
        float expected;
        std::uint8_t expected_flags;
    };
    const Case cases[] = {
        {3.0f, 2.0f, 0x02, 5.0f, 0x00}, {8.0f, 2.0f, 0x00, 0.0f, 0x02},  {8.0f, 2.0f, 0x01, 10.0f, 0x03},
        {9.0f, 3.5f, 0x00, 2.5f, 0x02}, {1.0f, -3.0f, 0x01, 8.0f, 0x03}, {0.0f, 0.0f, 0x06, 0.0f, 0x04},
        {2.0f, 1.0f, 0x08, 2.0f, 0x08},
    };
    set_channel(0, 4, 0, 1, 0);
    const std::uint32_t a = bound(1);
    set_length(10.0f);
    const velm_model_instance i = instance(a);
    for (const Case& c : cases) {
        i.time = c.time;
        i.flags = c.flags;
        call(velm_model_advance_anim_time, {a, bits(c.step)});
        EXPECT_EQ(bits(i.time), bits(c.expected)) << c.time << " + " << c.step;
        EXPECT_EQ(i.flags, c.expected_flags) << c.time << " + " << c.step;
    }
}

TEST_F(ModelAnimationTest, NoAdvanceWithoutChannelsOrWhenTheNativeSimulationTakesItOver) {
    const std::uint32_t a = create();
    instance(a).time = 1.0f;
    call(velm_model_advance_anim_time, {a, bits(2.0f)});
    EXPECT_EQ(instance(a).time, 1.0f);
    set_channel(0, 4, 0, 1, 0);
    const std::uint32_t b = bound(1);
    set_length(10.0f);
    velm_native_model_advance_takeover.install([](std::uint8_t*, guest_context*) { return true; });
    call(velm_model_advance_anim_time, {b, bits(2.0f)});
    EXPECT_EQ(instance(b).time, 0.0f);
}

}  // namespace
