// Kinds 374 to 376, the hovering swarm: the hover offset steps by 5 within 50 to 150, a new heading
// only on the coin's 0, and the height the probe gives or the ground plus the offset, whose store
// the native layer sees with the probe's result in v0, the height in f2 and the ground at sp + 24.
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "section05_fixture.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace section05_hovering_swarm_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kSwarm = 0x80230558;

struct HeightSeen {
    std::uint32_t v0;
    float f2;
    float at_sp24;
    float in_ram;
    bool operator==(const HeightSeen&) const = default;
};
std::vector<HeightSeen> g_heights;
std::vector<std::uint32_t> g_sites;

class HoveringSwarmTest : public section05_test::Section05Test {
protected:
    HoveringSwarmTest() {
        g_heights.clear();
        g_sites.clear();
        g_object_y = object.address() + 0xA0;
        velm_native_enemy_equation_hook.install([](std::uint8_t* rdram, guest_context* c, std::uint32_t site) {
            g_sites.push_back(site);
            if (site == 0x802306C8) {
                const GuestMemory m{rdram};
                g_heights.push_back({static_cast<std::uint32_t>(c->r[2]), guest_fpr_s(c, 2),
                                     m.f32(static_cast<std::uint32_t>(c->r[29]) + 24), m.f32(g_object_y)});
            }
        });
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = draws.front();
            draws.pop_front();
        });
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
            mem.set_f32(static_cast<std::uint32_t>(c->r[5]), ground);
            mem.set_f32(static_cast<std::uint32_t>(c->r[6]), second);
            c->r[2] = probed;
        });
        object.y = 7.0f;
    }
    std::deque<std::uint32_t> draws;
    float second = 0.0f;
    std::uint32_t probed = 0;
    static inline std::uint32_t g_object_y = 0;
};

TEST_F(HoveringSwarmTest, StartsAt100AndStepsTheOffsetWithinItsBounds) {
    work.first_call = 0;
    ground = 20.0f;
    // Coin 1 lowers; coin 0 raises and draws a heading.
    draws = {1, 0, 33, 1};
    call().call_at(kSwarm);
    EXPECT_EQ(work.counter[0], 95);
    EXPECT_EQ(work.speed, 8.0f);
    call().call_at(kSwarm);
    EXPECT_EQ(work.counter[0], 100);
    EXPECT_EQ(work.heading, 33.0f);
    EXPECT_EQ(object.rotation_y, 33.0f);
    work.counter[0] = 50;
    call().call_at(kSwarm);
    EXPECT_EQ(work.counter[0], 50) << "not lowered at 50";
    work.counter[0] = 150;
    draws = {0, 200};
    call().call_at(kSwarm);
    EXPECT_EQ(work.counter[0], 150) << "not raised at 150";
    EXPECT_EQ(work.heading, 200.0f) << "a heading all the same";
    EXPECT_EQ(g_sites,
              (std::vector<std::uint32_t>{0x802305F0, 0x802306C8, 0x80230610, 0x802306C8, 0x802306C8, 0x802306C8}));
    EXPECT_EQ(g_heights.front(), (HeightSeen{0, 115.0f, 20.0f, 7.0f}));
    EXPECT_EQ(object.y, 170.0f);
}

TEST_F(HoveringSwarmTest, AProbeThatCountsItsSecondHeightTakesItWithoutTheOffset) {
    work.counter[0] = 100;
    draws = {1};
    probed = 1;
    ground = 20.0f;
    second = 64.5f;
    call().call_at(kSwarm);
    EXPECT_EQ(object.y, 64.5f);
    EXPECT_TRUE(g_heights.empty());
}

}  // namespace section05_hovering_swarm_test
