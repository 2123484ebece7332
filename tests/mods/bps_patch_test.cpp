#include "runtime/mods/bps_patch.h"
#include "bps_patch_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mods_test::PatchBuilder;
using runtime::mods::apply_bps_patch;

const std::vector<std::uint8_t> kSource = {10, 11, 12, 13, 14, 15, 16, 17};

TEST(BpsPatch, AppliesEveryAction) {
    const std::vector<std::uint8_t> expected = {10, 11, 99, 16, 17, 14, 15, 99, 16, 17};
    const auto patch = PatchBuilder(kSource.size(), expected.size())
                           .source_read(2)
                           .target_read({99})
                           .source_copy(2, 6)   // offset 6: 16, 17
                           .source_copy(2, -4)  // back to offset 4: 14, 15
                           .target_copy(3, 2)   // output[2..4] copied to the end
                           .finish(kSource, expected);
    std::vector<std::uint8_t> target;
    ASSERT_EQ(apply_bps_patch(kSource, patch, target), runtime::mods::kBpsApplied);
    EXPECT_EQ(target, expected);
}

TEST(BpsPatch, TargetCopyReadsWhatItJustWrote) {
    const std::vector<std::uint8_t> expected = {7, 7, 7, 7, 7};
    const auto patch =
        PatchBuilder(kSource.size(), expected.size()).target_read({7}).target_copy(4, 0).finish(kSource, expected);
    std::vector<std::uint8_t> target;
    ASSERT_EQ(apply_bps_patch(kSource, patch, target), 0);
    EXPECT_EQ(target, expected);
}

TEST(BpsPatch, RefusesBadPatchesAndLeavesTheTargetAlone) {
    const std::vector<std::uint8_t> good_target = {10, 11};
    const auto good = PatchBuilder(kSource.size(), 2).source_read(2).finish(kSource, good_target);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> patch;
        int result;
    };
    std::vector<Case> cases = {
        {"three bytes", {'B', 'P', 'S'}, 1},
        {"source of another size", PatchBuilder(9, 2).source_read(2).finish(kSource, good_target), 2},
        {"zero checksums", PatchBuilder(kSource.size(), 2).source_read(2).finish_with_zero_checksums(), 1},
        {"footer cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), 1},
        {"negative source offset", PatchBuilder(kSource.size(), 2).source_copy(2, -1).finish(kSource, good_target), 1},
        {"source read past the source", PatchBuilder(kSource.size(), 9).source_read(9).finish(kSource, good_target), 1},
        {"target copy ahead of the output",
         PatchBuilder(kSource.size(), 2).target_copy(2, 0).finish(kSource, good_target), 1},
        {"fewer bytes than promised", PatchBuilder(kSource.size(), 3).source_read(2).finish(kSource, good_target), 1},
        // A few bytes of patch must not make the loader reserve gigabytes.
        {"target larger than any cartridge",
         PatchBuilder(kSource.size(), runtime::mods::kBpsMaxTargetSize + 1).source_read(2).finish(kSource, good_target),
         1},
        {"wrong target checksum", PatchBuilder(kSource.size(), 2).source_read(2).finish(kSource, {1, 2}), 1},
    };
    for (int i = 0; i < 4; ++i) {
        auto bad_magic = good;
        bad_magic[static_cast<std::size_t>(i)] ^= 0x20;
        cases.push_back({"magic byte " + std::to_string(i), bad_magic, 1});
    }
    auto flipped = good;
    flipped[flipped.size() - 13] ^= 1;  // the last action byte: the patch checksum no longer matches
    cases.push_back({"damaged action", flipped, 1});

    for (const Case& c : cases) {
        std::vector<std::uint8_t> target = {42};
        EXPECT_EQ(apply_bps_patch(kSource, c.patch, target), c.result) << c.name;
        EXPECT_EQ(target, std::vector<std::uint8_t>{42}) << c.name;
    }
    std::vector<std::uint8_t> target;
    EXPECT_EQ(apply_bps_patch(kSource, good, target), 0);
    EXPECT_EQ(target, good_target);
}

TEST(Crc32, KnownValue) {
    const std::string text = "123456789";
    EXPECT_EQ(runtime::mods::crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
}

}  // namespace
