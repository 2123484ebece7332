#include <gtest/gtest.h>

#include <cstring>

#include "rhi/d3d12/d3d12_binding_table.h"

namespace {

using namespace rhi;

void expectGroup(const RenderShaderBindingGroupInfo& group, uint64_t offset, uint64_t size, uint32_t stride) {
    EXPECT_EQ(group.offset, offset);
    EXPECT_EQ(group.size, size);
    EXPECT_EQ(group.stride, stride);
    EXPECT_EQ(group.startIndex, 0u);
}

TEST(D3D12BindingTable, RecordStridesAreIdentifierAndArgumentsPaddedTo64) {
    EXPECT_EQ(d3d12ShaderRecordStride(0), 64u);
    EXPECT_EQ(d3d12ShaderRecordStride(4), 64u);
    EXPECT_EQ(d3d12ShaderRecordStride(5), 128u);
    EXPECT_EQ(d3d12ShaderRecordStride(12), 128u);
    EXPECT_EQ(d3d12ShaderRecordStride(13), 192u);
}

TEST(D3D12BindingTable, GroupsFollowEachOtherAndTheTableRoundsTo256) {
    const RenderPipelineProgram programs[] = {0, 1, 2, 3, 4, 5, 6};
    RenderShaderBindingGroups groups;
    groups.rayGen = {&programs[0], 1};
    groups.miss = {&programs[1], 2};
    groups.hitGroup = {&programs[3], 4};
    RenderShaderBindingTableInfo info;
    info.tableBufferData.assign(1000, 0xEE);
    layoutD3D12ShaderBindingTable(info, groups, 3);
    expectGroup(info.groups.rayGen, 0, 64, 64);
    expectGroup(info.groups.miss, 64, 128, 64);
    expectGroup(info.groups.hitGroup, 192, 256, 64);
    expectGroup(info.groups.callable, 0, 0, 0);
    ASSERT_EQ(info.tableBufferData.size(), 512u);
    EXPECT_EQ(info.tableBufferData[511], 0);
}

TEST(D3D12BindingTable, EveryRecordHoldsItsProgramsIdentifierAndTheSharedArguments) {
    uint8_t identifiers[3][32];
    for (int p = 0; p < 3; ++p) {
        for (int b = 0; b < 32; ++b) {
            identifiers[p][b] = uint8_t(p * 64 + b + 1);
        }
    }
    const std::vector<const void*> identifierTable = {identifiers[0], identifiers[1], identifiers[2]};
    const RenderPipelineProgram rayGen[] = {2};
    const RenderPipelineProgram miss[] = {0, 1};
    RenderShaderBindingGroups groups;
    groups.rayGen = {rayGen, 1};
    groups.miss = {miss, 2};
    const std::vector<uint64_t> arguments = {0x1111222233334444ull, 0, 0x5555666677778888ull, 0x99};
    RenderShaderBindingTableInfo info;
    layoutD3D12ShaderBindingTable(info, groups, 4);
    writeD3D12ShaderRecords(info, groups, identifierTable, arguments);

    const uint8_t* table = info.tableBufferData.data();
    EXPECT_EQ(std::memcmp(table, identifiers[2], 32), 0);
    EXPECT_EQ(std::memcmp(table + 64, identifiers[0], 32), 0);
    EXPECT_EQ(std::memcmp(table + 128, identifiers[1], 32), 0);
    for (uint64_t record : {0, 64, 128}) {
        uint64_t read[4];
        std::memcpy(read, table + record + 32, sizeof(read));
        EXPECT_EQ(read[0], arguments[0]) << record;
        EXPECT_EQ(read[1], arguments[1]) << record;
        EXPECT_EQ(read[2], arguments[2]) << record;
        EXPECT_EQ(read[3], arguments[3]) << record;
    }
}

}  // namespace
