// Descriptor-set descriptions built range by range, the holders and the shared layouts.

#include <gtest/gtest.h>

#include "gpu_fixture.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/render/descriptor_layouts.h"

namespace prism_test {
namespace {

using Kind = rhi::RenderDescriptorRangeType;

TEST(DescriptorSetBuilderTest, EachRangeStartsAtTheRunningDescriptorCount) {
    Prism::DescriptorSetBuilder builder;
    builder.begin();
    EXPECT_TRUE(builder.isOpen());
    EXPECT_EQ(builder.addKind4Range(5, 3), 0u);
    EXPECT_EQ(builder.addKind8Range(2), 3u);
    EXPECT_EQ(builder.addKind2Range(9, 2), 4u);
    EXPECT_EQ(builder.addKind5Range(1), 6u);
    builder.end(nullptr);
    EXPECT_FALSE(builder.isOpen());
    EXPECT_EQ(builder.set(), nullptr);
    const auto& desc = builder.description();
    ASSERT_EQ(desc.descriptorRangesCount, 4u);
    EXPECT_EQ(desc.descriptorRanges[0].type, Kind::TEXTURE);
    EXPECT_EQ(desc.descriptorRanges[0].binding, 5u);
    EXPECT_EQ(desc.descriptorRanges[0].count, 3u);
    EXPECT_EQ(desc.descriptorRanges[2].type, Kind::FORMATTED_BUFFER);
    EXPECT_FALSE(desc.lastRangeIsBoundless);

    builder.begin();
    EXPECT_EQ(builder.addKind7Range(0), 0u) << "begin starts the count again";
}

TEST(DescriptorSetBuilderTest, ImmutableSamplersAreCopied) {
    auto* first = reinterpret_cast<const rhi::RenderSampler*>(0x10);
    auto* second = reinterpret_cast<const rhi::RenderSampler*>(0x20);
    const rhi::RenderSampler* samplers[] = {first, second};
    Prism::DescriptorSetBuilder builder;
    builder.begin();
    builder.addKind4Range(0);
    EXPECT_EQ(builder.addImmutableSamplers(3, samplers, 2), 1u);
    samplers[0] = nullptr;
    builder.end(nullptr);
    const auto& range = builder.description().descriptorRanges[1];
    EXPECT_EQ(range.type, Kind::SAMPLER);
    ASSERT_NE(range.immutableSampler, nullptr);
    EXPECT_EQ(range.immutableSampler[0], first);
    EXPECT_EQ(range.immutableSampler[1], second);
}

struct HolderCase {
    const char* name;
    std::vector<rhi::RenderDescriptorRange> (*ranges)();
    std::vector<rhi::RenderDescriptorRange> expected;
};

template <typename Holder>
std::vector<rhi::RenderDescriptorRange> rangesOf() {
    return Holder(nullptr).ranges();
}

class HolderTest : public testing::TestWithParam<HolderCase> {};

TEST_P(HolderTest, HasItsRangesInOrder) {
    const auto ranges = GetParam().ranges();
    ASSERT_EQ(ranges.size(), GetParam().expected.size());
    for (size_t i = 0; i < ranges.size(); i++) {
        EXPECT_EQ(ranges[i].type, GetParam().expected[i].type) << i;
        EXPECT_EQ(ranges[i].count, GetParam().expected[i].count) << i;
        EXPECT_EQ(ranges[i].binding, GetParam().expected[i].binding) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HolderTest,
    testing::Values(HolderCase{"SingleTexture", rangesOf<Prism::SingleTextureDescriptorSet>, {{Kind::TEXTURE, 1, 1}}},
                    HolderCase{"ImagePair",
                               rangesOf<Prism::ImagePairDescriptorSet>,
                               {{Kind::TEXTURE, 1, 1}, {Kind::READ_WRITE_TEXTURE, 1, 2}}},
                    HolderCase{
                        "Counter", rangesOf<Prism::CounterDescriptorSet>, {{Kind::READ_WRITE_STRUCTURED_BUFFER, 1, 0}}},
                    HolderCase{"RAMWrite",
                               rangesOf<Prism::RAMWriteDescriptorSet>,
                               {{Kind::FORMATTED_BUFFER, 1, 1},
                                {Kind::FORMATTED_BUFFER, 1, 2},
                                {Kind::READ_WRITE_STRUCTURED_BUFFER, 1, 3}}},
                    HolderCase{"ReadbackOutput",
                               rangesOf<Prism::ReadbackOutputDescriptorSet>,
                               {{Kind::READ_WRITE_FORMATTED_BUFFER, 1, 1}}},
                    HolderCase{"ReadbackInput", rangesOf<Prism::ReadbackInputDescriptorSet>, {{Kind::TEXTURE, 1, 0}}},
                    HolderCase{"Reinterpret",
                               rangesOf<Prism::ReinterpretDescriptorSet>,
                               {{Kind::TEXTURE, 1, 1}, {Kind::TEXTURE, 1, 2}, {Kind::READ_WRITE_TEXTURE, 1, 3}}},
                    HolderCase{"RSPModify",
                               rangesOf<Prism::RSPModifySet>,
                               {{Kind::FORMATTED_BUFFER, 1, 1}, {Kind::READ_WRITE_STRUCTURED_BUFFER, 1, 2}}},
                    HolderCase{"RSPSmoothNormal",
                               rangesOf<Prism::RSPSmoothNormalSet>,
                               {{Kind::STRUCTURED_BUFFER, 1, 1},
                                {Kind::STRUCTURED_BUFFER, 1, 2},
                                {Kind::STRUCTURED_BUFFER, 1, 3},
                                {Kind::READ_WRITE_STRUCTURED_BUFFER, 1, 4}}},
                    HolderCase{"RSPVertexTestZ",
                               rangesOf<Prism::RSPVertexTestZSet>,
                               {{Kind::STRUCTURED_BUFFER, 1, 1},
                                {Kind::STRUCTURED_BUFFER, 1, 2},
                                {Kind::READ_WRITE_STRUCTURED_BUFFER, 1, 3}}},
                    HolderCase{"Framebuffer",
                               rangesOf<Prism::FramebufferSet>,
                               {{Kind::CONSTANT_BUFFER, 1, 0}, {Kind::TEXTURE, 1, 1}, {Kind::TEXTURE, 1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DescriptorLayoutTest, ProcessAndWorldSetsGroupTheirBindingsByKind) {
    const Prism::RSPProcessSet process(nullptr);
    ASSERT_EQ(process.ranges().size(), 21u);
    for (uint32_t binding = 1; binding <= 21; binding++) {
        const auto& range = process.ranges()[binding - 1];
        EXPECT_EQ(range.binding, binding);
        EXPECT_EQ(process.indexOf(binding), binding - 1);
        const Kind expected = binding <= 12   ? Kind::FORMATTED_BUFFER
                              : binding <= 18 ? Kind::STRUCTURED_BUFFER
                                              : Kind::READ_WRITE_STRUCTURED_BUFFER;
        EXPECT_EQ(range.type, expected) << binding;
    }
    const Prism::RSPWorldSet world(nullptr);
    ASSERT_EQ(world.ranges().size(), 10u);
    EXPECT_EQ(world.ranges()[3].type, Kind::FORMATTED_BUFFER);
    EXPECT_EQ(world.ranges()[4].type, Kind::STRUCTURED_BUFFER);
    EXPECT_EQ(world.ranges()[7].type, Kind::READ_WRITE_STRUCTURED_BUFFER);
}

class DescriptorLayoutDeviceTest : public GpuTest {};

TEST_F(DescriptorLayoutDeviceTest, EveryLayoutCreatesItsSet) {
    setupLibrary();
    rhi::RenderDevice* d = device.get();
    const std::vector<std::unique_ptr<Prism::DescriptorSetBuilder>> sets = [&] {
        std::vector<std::unique_ptr<Prism::DescriptorSetBuilder>> v;
        v.push_back(std::make_unique<Prism::RSPModifySet>(d));
        v.push_back(std::make_unique<Prism::RSPProcessSet>(d));
        v.push_back(std::make_unique<Prism::RSPWorldSet>(d));
        v.push_back(std::make_unique<Prism::RSPSmoothNormalSet>(d));
        v.push_back(std::make_unique<Prism::RSPVertexTestZSet>(d));
        v.push_back(std::make_unique<Prism::FramebufferSet>(d));
        v.push_back(std::make_unique<Prism::RasterMainSet>(library->linearSamplers, library->nearestSamplers,
                                                           device->getCapabilities().raytracing, d));
        return v;
    }();
    for (size_t i = 0; i < sets.size(); i++) {
        ASSERT_NE(sets[i]->set(), nullptr) << i;
        EXPECT_TRUE(sets[i]->set()->isValid()) << i;
    }
}

TEST(TextureArraySetTest, DeclaresEightThousandOneHundredNinetyTwoAndUsesItsCapacity) {
    const Prism::TextureArraySet array(nullptr, 25);
    ASSERT_EQ(array.ranges().size(), 1u);
    EXPECT_EQ(array.ranges()[0].count, Prism::TextureArraySet::kDeclaredCount);
    EXPECT_TRUE(array.description().lastRangeIsBoundless);
    EXPECT_EQ(array.description().boundlessRangeSize, 25u);
    EXPECT_EQ(array.capacity, 25u);
}

// A variable-count range needs descriptor indexing, which not every driver offers.
TEST_F(DescriptorLayoutDeviceTest, TextureArraySetTakesATextureInItsLastSlot) {
    if (!device->getCapabilities().descriptorIndexing) {
        GTEST_SKIP() << "the driver has no descriptor indexing";
    }
    const Prism::TextureArraySet array(device.get(), 25);
    ASSERT_TRUE(array.set()->isValid());
    auto texture = makeTexture2D(4, 4, rhi::RenderFormat::R8G8B8A8_UNORM);
    array.set()->setTexture(24, texture.get(), rhi::RenderTextureLayout::SHADER_READ);
}

TEST_F(DescriptorLayoutDeviceTest, WithoutRayTracingTheLaterBindingsMoveDownOneDescriptor) {
    setupLibrary();
    const Prism::RasterMainSet with(library->linearSamplers, library->nearestSamplers, true, nullptr);
    const Prism::RasterMainSet without(library->linearSamplers, library->nearestSamplers, false, nullptr);
    EXPECT_EQ(with.ranges().size(), 67u);
    EXPECT_EQ(without.ranges().size(), 66u);
    EXPECT_EQ(with.indexOf(26), 25u);
    EXPECT_EQ(with.ranges()[25].type, Kind::ACCELERATION_STRUCTURE);
    EXPECT_EQ(without.indexOf(26), 0u);
    EXPECT_EQ(without.indexOf(27), with.indexOf(26));
    EXPECT_EQ(without.indexOf(67), with.indexOf(67) - 1);
    for (uint32_t binding = 1; binding <= 25; binding++) {
        EXPECT_EQ(with.indexOf(binding), binding - 1);
        EXPECT_EQ(without.indexOf(binding), binding - 1);
    }
    EXPECT_EQ(without.ranges()[25].binding, 27u);
    // Samplers 7-15 are the linear set's first nine, 16-24 the nearest set's.
    EXPECT_EQ(with.ranges()[6].immutableSampler[0], library->linearSamplers.sampler(0));
    EXPECT_EQ(with.ranges()[14].immutableSampler[0], library->linearSamplers.sampler(8));
    EXPECT_EQ(with.ranges()[15].immutableSampler[0], library->nearestSamplers.sampler(0));
    EXPECT_EQ(with.ranges()[23].immutableSampler[0], library->nearestSamplers.sampler(8));
    EXPECT_EQ(with.ranges()[44].type, Kind::READ_WRITE_TEXTURE);
    EXPECT_EQ(with.ranges()[44].binding, 45u);
    EXPECT_EQ(with.ranges()[66].type, Kind::TEXTURE);
}

}  // namespace
}  // namespace prism_test
