// The hook-site lists of sections 8 and 44 name each of their sites once, and the call-site hook's
// town families serve exactly the listed keys: a key missing from a list, or one a family does not
// know, is a site whose routine would run once per slice.
#include "../../native/sections/section08/character_sites.h"
#include "../../native/sections/section44/character_sites.h"
#include "native/preview/town_character_sites.h"
#include "preview_fixture.h"

#include "game/section08/hook_sites.h"
#include "game/section44/hook_sites.h"

#include <set>
#include <string_view>

namespace preview_test {
namespace town_hook_site_lists_test {

// Both overlays load at the same place; every key of either lies in this range.
constexpr std::uint32_t kOverlayStart = 0x8022D000;
constexpr std::uint32_t kOverlayEnd = 0x80233000;

std::multiset<std::uint32_t> section08_keys() {
    std::multiset<std::uint32_t> keys;
#define VELM_COLLECT_SITE(name, key, hook, routine) keys.insert(key);
    VELM_SECTION08_HOOK_SITES(VELM_COLLECT_SITE)
#undef VELM_COLLECT_SITE
    return keys;
}

// Section 44's list also holds its standing talkers' and pacers' equation sites, which the native
// enemy layer serves: only the preview's keys count here.
std::multiset<std::uint32_t> section44_keys() {
    std::multiset<std::uint32_t> keys;
#define VELM_COLLECT_SITE(name, key, hook, routine)              \
    if (std::string_view{#hook} == "velm_native_preview_hook") { \
        keys.insert(key);                                        \
    }
    VELM_SECTION44_HOOK_SITES(VELM_COLLECT_SITE)
#undef VELM_COLLECT_SITE
    return keys;
}

class TownHookSiteLists : public PreviewFixture {};

TEST_F(TownHookSiteLists, EachKeyIsListedOnceAndNoKeyServesBothSections) {
    const std::multiset<std::uint32_t> s8 = section08_keys();
    const std::multiset<std::uint32_t> s44 = section44_keys();
    EXPECT_EQ(std::set<std::uint32_t>(s8.begin(), s8.end()).size(), s8.size());
    EXPECT_EQ(std::set<std::uint32_t>(s44.begin(), s44.end()).size(), s44.size());
    for (const std::uint32_t key : s8) {
        EXPECT_FALSE(s44.contains(key)) << std::hex << key;
    }
}

TEST_F(TownHookSiteLists, TheTownFamiliesServeExactlyTheListedKeys) {
    std::multiset<std::uint32_t> served8;
    std::multiset<std::uint32_t> served44;
    for (std::uint32_t key = kOverlayStart; key < kOverlayEnd; key += 4) {
        if (native_preview_town_character_site(ram.rdram(), &ctx, key)) {
            served8.insert(key);
        }
        if (native_preview_section44_site(ram.rdram(), &ctx, key)) {
            served44.insert(key);
        }
    }
    EXPECT_EQ(served8, section08_keys());
    EXPECT_EQ(served44, section44_keys());
}

}  // namespace town_hook_site_lists_test
}  // namespace preview_test
