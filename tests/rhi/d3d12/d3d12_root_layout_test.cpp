#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rhi/d3d12/d3d12_root_layout.h"

namespace {

using namespace rhi;
using Kind = D3D12RootParameterKind;

RenderDescriptorRange layoutRange(RenderDescriptorRangeType type, uint32_t count, uint32_t binding,
                                  const RenderSampler* const* immutable = nullptr) {
    RenderDescriptorRange r;
    r.type = type;
    r.count = count;
    r.binding = binding;
    r.immutableSampler = immutable;
    return r;
}

void expectRange(const D3D12RootRange& r, D3D12RangeType type, uint32_t count, uint32_t base, uint32_t space,
                 uint32_t offset) {
    EXPECT_EQ(r.type, type);
    EXPECT_EQ(r.count, count);
    EXPECT_EQ(r.baseRegister, base);
    EXPECT_EQ(r.registerSpace, space);
    EXPECT_EQ(r.offsetInTable, offset);
}

TEST(D3D12RootLayout, PushConstantsTablesAndRootDescriptorsTakeIndicesInOrder) {
    RenderPushConstantRange push;
    push.binding = 7;
    push.set = 2;
    push.size = 16;
    const RenderDescriptorRange set0[] = {layoutRange(RenderDescriptorRangeType::CONSTANT_BUFFER, 1, 0),
                                          layoutRange(RenderDescriptorRangeType::TEXTURE, 8192, 1)};
    const RenderDescriptorRange set1[] = {layoutRange(RenderDescriptorRangeType::SAMPLER, 2, 5)};
    RenderDescriptorSetDesc sets[2];
    sets[0].descriptorRanges = set0;
    sets[0].descriptorRangesCount = 2;
    sets[0].lastRangeIsBoundless = true;
    sets[0].boundlessRangeSize = 8192;
    sets[1].descriptorRanges = set1;
    sets[1].descriptorRangesCount = 1;
    RenderRootDescriptorDesc root;
    root.shaderRegister = 3;
    root.registerSpace = 4;
    root.type = RenderRootDescriptorType::SHADER_RESOURCE;
    RenderPipelineLayoutDesc desc;
    desc.pushConstantRanges = &push;
    desc.pushConstantRangesCount = 1;
    desc.descriptorSetDescs = sets;
    desc.descriptorSetDescsCount = 2;
    desc.rootDescriptorDescs = &root;
    desc.rootDescriptorDescsCount = 1;
    desc.allowInputLayout = true;

    const D3D12RootLayout layout = planD3D12RootLayout(desc);

    ASSERT_EQ(layout.parameters.size(), 4u);
    EXPECT_EQ(layout.rootCount, 4u);
    EXPECT_EQ(layout.setCount, 2u);
    EXPECT_EQ(layout.parameters[0].kind, Kind::CONSTANTS);
    EXPECT_EQ(layout.parameters[0].shaderRegister, 7u);
    EXPECT_EQ(layout.parameters[0].registerSpace, 2u);
    EXPECT_EQ(layout.parameters[0].valueCount, 4u);
    EXPECT_EQ(layout.parameters[1].kind, Kind::TABLE);
    ASSERT_EQ(layout.parameters[1].ranges.size(), 2u);
    expectRange(layout.parameters[1].ranges[0], D3D12RangeType::CBV, 1, 0, 0, 0);
    expectRange(layout.parameters[1].ranges[1], D3D12RangeType::SRV, kD3D12UnboundedRange, 1, 0, 1);
    EXPECT_EQ(layout.parameters[2].kind, Kind::TABLE);
    ASSERT_EQ(layout.parameters[2].ranges.size(), 1u);
    expectRange(layout.parameters[2].ranges[0], D3D12RangeType::SAMPLER, 2, 5, 1, 0);
    EXPECT_EQ(layout.parameters[3].kind, Kind::SRV);
    EXPECT_EQ(layout.parameters[3].shaderRegister, 3u);
    EXPECT_EQ(layout.parameters[3].registerSpace, 4u);
    EXPECT_EQ(layout.setTableRootIndices, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(layout.setSamplerTableRootIndices, (std::vector<uint32_t>{2, 2}));
    ASSERT_EQ(layout.rootDescriptorRootIndices.size(), 1u);
    EXPECT_EQ(layout.rootDescriptorRootIndices[0], std::make_pair(3u, RenderRootDescriptorType::SHADER_RESOURCE));
    EXPECT_EQ(layout.flags, 0x1u);
}

TEST(D3D12RootLayout, AnEmptyLayoutHasNothing) {
    RenderPipelineLayoutDesc desc;
    desc.isLocal = true;
    const D3D12RootLayout layout = planD3D12RootLayout(desc);
    EXPECT_TRUE(layout.parameters.empty());
    EXPECT_TRUE(layout.staticSamplers.empty());
    EXPECT_EQ(layout.rootCount, 0u);
    EXPECT_EQ(layout.flags, 0x80u);
}

TEST(D3D12RootLayout, ImmutableSamplersBecomeStaticSamplersAndMoveNoOffset) {
    const RenderSampler* const samplers[] = {reinterpret_cast<const RenderSampler*>(0x10),
                                             reinterpret_cast<const RenderSampler*>(0x20)};
    const RenderDescriptorRange onlyImmutable[] = {layoutRange(RenderDescriptorRangeType::SAMPLER, 1, 9, &samplers[0])};
    const RenderDescriptorRange mixed[] = {layoutRange(RenderDescriptorRangeType::TEXTURE, 3, 0),
                                           layoutRange(RenderDescriptorRangeType::SAMPLER, 1, 4, &samplers[1]),
                                           layoutRange(RenderDescriptorRangeType::READ_WRITE_TEXTURE, 2, 6)};
    RenderDescriptorSetDesc sets[2];
    sets[0].descriptorRanges = onlyImmutable;
    sets[0].descriptorRangesCount = 1;
    sets[1].descriptorRanges = mixed;
    sets[1].descriptorRangesCount = 3;
    RenderPipelineLayoutDesc desc;
    desc.descriptorSetDescs = sets;
    desc.descriptorSetDescsCount = 2;

    const D3D12RootLayout layout = planD3D12RootLayout(desc);

    // The first set adds no parameter: both its indices name the next one.
    EXPECT_EQ(layout.setTableRootIndices, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(layout.setSamplerTableRootIndices, (std::vector<uint32_t>{0, 1}));
    ASSERT_EQ(layout.parameters.size(), 1u);
    ASSERT_EQ(layout.parameters[0].ranges.size(), 2u);
    expectRange(layout.parameters[0].ranges[0], D3D12RangeType::SRV, 3, 0, 1, 0);
    expectRange(layout.parameters[0].ranges[1], D3D12RangeType::UAV, 2, 6, 1, 3);
    ASSERT_EQ(layout.staticSamplers.size(), 2u);
    EXPECT_EQ(layout.staticSamplers[0].sampler, samplers[0]);
    EXPECT_EQ(layout.staticSamplers[0].shaderRegister, 9u);
    EXPECT_EQ(layout.staticSamplers[0].registerSpace, 0u);
    EXPECT_EQ(layout.staticSamplers[1].sampler, samplers[1]);
    EXPECT_EQ(layout.staticSamplers[1].shaderRegister, 4u);
    EXPECT_EQ(layout.staticSamplers[1].registerSpace, 1u);
}

TEST(D3D12RootLayout, PushConstantsRoundUpToWholeValues) {
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {128, 32}};
    for (const auto& [bytes, values] : sizes) {
        RenderPushConstantRange push;
        push.size = bytes;
        RenderPipelineLayoutDesc desc;
        desc.pushConstantRanges = &push;
        desc.pushConstantRangesCount = 1;
        EXPECT_EQ(planD3D12RootLayout(desc).parameters.at(0).valueCount, values) << bytes << " bytes";
    }
}

TEST(D3D12RootLayout, RangeTypesMapToTheirViewKinds) {
    using T = RenderDescriptorRangeType;
    const std::pair<T, D3D12RangeType> types[] = {
        {T::CONSTANT_BUFFER, D3D12RangeType::CBV},
        {T::FORMATTED_BUFFER, D3D12RangeType::SRV},
        {T::READ_WRITE_FORMATTED_BUFFER, D3D12RangeType::UAV},
        {T::TEXTURE, D3D12RangeType::SRV},
        {T::READ_WRITE_TEXTURE, D3D12RangeType::UAV},
        {T::STRUCTURED_BUFFER, D3D12RangeType::SRV},
        {T::READ_WRITE_STRUCTURED_BUFFER, D3D12RangeType::UAV},
        {T::BYTE_ADDRESS_BUFFER, D3D12RangeType::SRV},
        {T::READ_WRITE_BYTE_ADDRESS_BUFFER, D3D12RangeType::UAV},
        {T::ACCELERATION_STRUCTURE, D3D12RangeType::SRV},
    };
    for (const auto& [type, expected] : types) {
        const RenderDescriptorRange r = layoutRange(type, 1, 0);
        RenderDescriptorSetDesc set;
        set.descriptorRanges = &r;
        set.descriptorRangesCount = 1;
        RenderPipelineLayoutDesc desc;
        desc.descriptorSetDescs = &set;
        desc.descriptorSetDescsCount = 1;
        EXPECT_EQ(planD3D12RootLayout(desc).parameters.at(0).ranges.at(0).type, expected) << uint32_t(type);
    }
}

}  // namespace
