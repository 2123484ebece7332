// Every behaviour routine of section 4 first offers the tick to the native enemy layer: an offer
// taken leaves guest RAM as it was and calls nothing.
#include "runtime/guest_function_lookup.h"
#include "runtime/native_hooks/object_library.h"
#include "section04_fixture.h"

#include <cstdint>
#include <vector>

namespace behaviour_entry_test {

struct Offer {
    std::uint32_t vram;
    std::uint32_t rom;
    guest_func routine;
};
std::vector<Offer> g_offers;

class BehaviourEntryTest : public section04_test::Section04Test, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    BehaviourEntryTest() {
        g_offers.clear();
        velm_native_enemy_update.install(
            [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
                g_offers.push_back({vram, rom, routine});
                return true;
            });
    }
};

TEST_P(BehaviourEntryTest, ATakenOfferLeavesGuestRamByteForByte) {
    // A state every kind lists, on its first tick.
    work.first_call = 0;
    const std::vector<std::uint8_t> before = ram.read_bytes(0x80000000, 0x800000);
    call().call_at(GetParam());
    EXPECT_TRUE(ram.read_bytes(0x80000000, 0x800000) == before);
    EXPECT_TRUE(calls.calls().empty());
    ASSERT_EQ(g_offers.size(), 1u);
    EXPECT_EQ(g_offers[0].vram, GetParam());
    EXPECT_EQ(g_offers[0].rom, 0xCEC60u);
    EXPECT_EQ(g_offers[0].routine, get_function(GetParam()));
}

// The behaviour routines of kinds 341, 342, 343 and 344, 345, 266, 267, 268, 297, 298, 299, 346, 347.
INSTANTIATE_TEST_SUITE_P(Kinds, BehaviourEntryTest,
                         ::testing::Values(0x8021E29Cu, 0x8021EC7Cu, 0x8021F044u, 0x8021F0A8u, 0x8021FAE4u, 0x80220830u,
                                           0x80220CD0u, 0x80221898u, 0x802223E4u, 0x80222A74u, 0x80223748u,
                                           0x8022438Cu));

}  // namespace behaviour_entry_test
