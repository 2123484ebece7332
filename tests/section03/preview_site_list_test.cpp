// Section 3's hook-site list names every site the gameplay preview's call-site hook serves in the
// world module, each with its own key: the keys below are the preview's families' section-3 sites,
// taken from their descriptions, and the list's preview sites are exactly these.
#include "game/section03/hook_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

namespace preview_site_list_test {

namespace fn = game::section03::fn;

// The world update and program gates, the object update loop, the pickup object motion, the
// collected pickup, the flash motion and delay, the player's once-per-tick latches and continuous
// motion, the projectiles, flight and camera, and the orbit and floating dialogue of section 3.
constexpr std::uint32_t kPreviewSites[] = {
    0x801BB080, 0x801BF8A8, 0x801BFA18, 0x801BFA24, 0x801BFE18, 0x801C0D78, 0x801C0EA8, 0x801C0FA8, 0x801C12D0,
    0x801C12D8, 0x801C1754, 0x801C2FC8, 0x801C38D8, 0x801C5950, 0x801C5A58, 0x801C5D04, 0x801C5DB0, 0x801C5F7C,
    0x801C6064, 0x801C6094, 0x801C62C8, 0x801C63D8, 0x801C6418, 0x801C6500, 0x801C66B0, 0x801C67A8, 0x801C67D8,
    0x801C6A0C, 0x801C6A9C, 0x801C6AC8, 0x801C6AE8, 0x801C6B20, 0x801C6BCC, 0x801C6CF4, 0x801C6E00, 0x801C6E98,
    0x801C6EDC, 0x801C6F24, 0x801C6F38, 0x801C6FC0, 0x801C6FCC, 0x801C7154, 0x801C7160, 0x801C732C, 0x801C7338,
    0x801C7494, 0x801C7528, 0x801C75BC, 0x801C7648, 0x801C7AAC, 0x801C7AB8, 0x801C7C6C, 0x801C7CB4, 0x801C7D04,
    0x801C7D9C, 0x801C7DE4, 0x801C7F2C, 0x801C7F74, 0x801C7FB0, 0x801C8118, 0x801C8550, 0x801C8574, 0x801C85BC,
    0x801C85D8, 0x801C86DC, 0x801C8774, 0x801C8B28, 0x801C8CE0, 0x801C8D18, 0x801C8E58, 0x801C8F10, 0x801C8F34,
    0x801C9048, 0x801CC0B0, 0x801CFA80, 0x801D0074, 0x801D0594, 0x801D0924, 0x801D10D8, 0x801D1130, 0x801D1160,
    0x801D117C, 0x801DBD7C, 0x801DBE84, 0x801E8BDC, 0x801E8C08, 0x801E8C9C, 0x801E8CB0, 0x801E8CD4, 0x801E8CE8,
    0x801E8D88, 0x801E8E00, 0x801E8E10, 0x801E8E20, 0x801E8E7C, 0x801EBAB4, 0x801EBAD4, 0x801EBCC0, 0x801EBEDC,
    0x801EBFC8, 0x801EC0D0, 0x801EC194, 0x801EC2A8, 0x801EC6F4, 0x801EC704, 0x801EC72C, 0x801EC740, 0x801EC764,
    0x801EC79C, 0x801EC7B8, 0x801ED2CC, 0x801ED520, 0x801ED5E8, 0x801ED5F4, 0x801ED664, 0x801ED6B0, 0x801ED6E0,
    0x801ED70C, 0x801ED72C, 0x801ED74C, 0x801ED76C, 0x801ED778, 0x801ED79C, 0x801ED7B8, 0x801ED7F4, 0x801ED814,
    0x801ED840, 0x801ED85C, 0x801ED884, 0x801ED8FC, 0x801EED78, 0x801EEE00, 0x801EEE40, 0x801EEEF8, 0x801EEF1C,
    0x801EEF50, 0x801EEF70, 0x801EEF90, 0x801EEFB4, 0x801EEFC8, 0x801EF038, 0x801EF080,
};

TEST(PreviewSiteList, TheListsPreviewSitesAreTheFamiliesSitesEachOnce) {
    std::multiset<std::uint32_t> listed;
#define VELM_COLLECT_PREVIEW_SITE(name, key, hook, routine)      \
    if (std::string_view{#hook} == "velm_native_preview_hook") { \
        listed.insert(key);                                      \
    }
    VELM_SECTION03_HOOK_SITES(VELM_COLLECT_PREVIEW_SITE)
#undef VELM_COLLECT_PREVIEW_SITE
    const std::multiset<std::uint32_t> expected(std::begin(kPreviewSites), std::end(kPreviewSites));
    EXPECT_EQ(listed, expected);
}

}  // namespace preview_site_list_test
