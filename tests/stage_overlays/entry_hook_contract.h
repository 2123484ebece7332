#pragma once
// The entry hook's contract, which every behaviour routine of an overlay keeps: an offer the native
// enemy layer takes leaves guest RAM byte for byte as it was and calls nothing, and a run nested
// inside the offer (as the layer makes it to renew its record) leaves what a direct run leaves, the
// routine keeping all its state in guest RAM and the registers it is given.

#include "runtime/guest_function_lookup.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace stage_overlay_test {

struct EntryOffer {
    std::uint32_t vram;
    std::uint32_t rom;
    guest_func routine;
};
extern std::vector<EntryOffer> g_entry_offers;
extern bool g_inside_entry_offer;

template <typename World>
class EntryHookContractTest : public World {
protected:
    using World::World;

    // The console's 8 MiB as the host holds them: equal images are equal guest RAM.
    std::vector<std::uint8_t> whole_ram() const {
        const std::uint8_t* image = this->mem.host(0x80000000);
        return {image, image + kGuestRdramSize};
    }

    void expect_a_taken_offer_changes_nothing(std::uint32_t behaviour, std::uint32_t section_rom) {
        g_entry_offers.clear();
        velm_native_enemy_update.install(
            [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
                g_entry_offers.push_back({vram, rom, routine});
                return true;
            });
        const std::vector<std::uint8_t> before = whole_ram();
        this->call().call_at(behaviour);
        EXPECT_TRUE(whole_ram() == before);
        EXPECT_TRUE(this->calls.calls().empty());
        ASSERT_EQ(g_entry_offers.size(), 1u);
        EXPECT_EQ(g_entry_offers[0].vram, behaviour);
        EXPECT_EQ(g_entry_offers[0].rom, section_rom);
        EXPECT_EQ(g_entry_offers[0].routine, get_function(behaviour));
    }

    void expect_a_nested_run_to_match_a_direct_one(std::uint32_t behaviour) {
        const std::vector<std::uint8_t> start = whole_ram();
        const guest_context registers = this->ctx;
        this->call().call_at(behaviour);
        const std::vector<std::uint8_t> direct = whole_ram();
        const std::vector<test_support::RecordedCall> direct_calls = this->calls.calls();
        ASSERT_FALSE(direct == start) << "the state routine ran";

        std::memcpy(this->mem.host(0x80000000), start.data(), start.size());
        this->ctx = registers;
        g_inside_entry_offer = false;
        velm_native_enemy_update.install(
            [](std::uint8_t* rdram, guest_context* ctx, std::uint32_t, std::uint32_t, guest_func routine) {
                if (g_inside_entry_offer) {
                    return false;
                }
                g_inside_entry_offer = true;
                routine(rdram, ctx);
                g_inside_entry_offer = false;
                return true;
            });
        this->call().call_at(behaviour);
        EXPECT_TRUE(whole_ram() == direct);
        const std::vector<test_support::RecordedCall> all = this->calls.calls();
        ASSERT_EQ(all.size(), 2 * direct_calls.size());
        EXPECT_TRUE(
            std::equal(direct_calls.begin(), direct_calls.end(), all.begin() + static_cast<long>(direct_calls.size())));
    }
};

}  // namespace stage_overlay_test
