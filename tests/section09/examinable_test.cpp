// Section 9's examinable object: its examination, its turning toward the player and back on the
// world module's own turn direction, and the gameplay preview's sites in the turning.
#include "game/section09/examinable.h"
#include "game/section09/hook_sites.h"
#include "runtime/native_hooks/world_module.h"
#include "section09_world.h"

#include <cstdint>
#include <vector>

namespace section09_examinable_test {

using namespace game::section09;
using namespace section09_world;

// What the preview saw at each site: the site and the registers it reads there.
struct SiteSeen {
    std::uint32_t site;
    float f12;
    float f14;
    std::uint32_t a2;
    float rate;  // f20 x f22
    std::uint32_t v0;
};
std::vector<SiteSeen> g_sites;
// The site the preview takes over, and what it leaves in v0 and f0 there.
std::uint32_t g_taken = 0;
std::uint32_t g_taken_v0 = 0;
float g_taken_f0 = 0.0f;

class ExaminableTest : public Section09Test {
protected:
    ExaminableTest() {
        g_sites.clear();
        g_taken = 0;
        velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) -> int {
            g_sites.push_back({site, guest_fpr_s(c, 12), guest_fpr_s(c, 14), static_cast<std::uint32_t>(c->r[6]),
                               guest_fpr_s(c, 20) * guest_fpr_s(c, 22), static_cast<std::uint32_t>(c->r[2])});
            if (site != g_taken) {
                return 0;
            }
            c->r[2] = g_taken_v0;
            guest_set_fpr_s(c, 0, g_taken_f0);
            return 1;
        });
    }
    void tick() { call().call_at(fn::velm_s9_8023DF3C); }
    std::vector<std::uint32_t> sites() const {
        std::vector<std::uint32_t> found;
        for (const SiteSeen& s : g_sites) {
            found.push_back(s.site);
        }
        return found;
    }
    // Examined at yaw 100 with the saved yaw; the message then closes.
    void examined_at(float yaw) {
        object.rotation_y = yaw;
        mem.set_s32(game::section03::kContactCode, 4);
        call().call_at(fn::velm_s9_8023DD00);
    }
};

TEST_F(ExaminableTest, AnExaminationShowsTheCharactersMessageAndStartsTheTalk) {
    struct Case {
        std::int32_t code;
        std::uint8_t character;
        std::uint32_t message;  // 0: nothing happens
        std::uint32_t animation;
    };
    const Case cases[] = {{4, 0, kFirstCharacterMessage, 1},
                          {4, 3, kOtherCharacterMessage, 2},
                          {3, 0, 0, 0},
                          {0, 0, 0, 0},
                          {1, 2, 0, 0},
                          {2, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " character " << int{c.character});
        object.state = 1;
        work.first_call = 1;
        game::section00::velm_game_state{mem}.current_character = c.character;
        forget_calls();
        mem.set_s32(game::section03::kContactCode, c.code);
        call().call_at(fn::velm_s9_8023DD00);
        const auto messages = recent(fn3::velm_world_show_message);
        if (c.message == 0) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(object.state, 1);
            EXPECT_TRUE(recent(fn0::velm_object_play_sound).empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].args[0], c.message);
        const auto sounds = recent(fn0::velm_object_play_sound);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].args[1], 0u);
        EXPECT_EQ(sounds[0].args[2], 246u);
        EXPECT_EQ(sounds[0].args[3], 0u);
        EXPECT_EQ(recent(fn0::velm_object_part_set_animation).at(0).args[2], c.animation);
        EXPECT_EQ(object.state, kExaminableTalking);
        EXPECT_EQ(work.first_call, 0);
    }
}

// While the message is open it takes the turn toward the player (at most 30 a tick, stood in);
// after it closes it turns back 30 degrees a tick by the world's own turn direction and lands
// exactly on the saved yaw: 100 to 5.5 goes 70, 40, 10, then 5.5, and state 1 restarts its idle.
TEST_F(ExaminableTest, ItFacesThePlayerWhileTheMessageIsOpenThenTurnsBackExactly) {
    examined_at(100.0f);
    pending = 1;
    turned = 130.0f;
    tick();
    EXPECT_EQ(bits(work.value_float[4]), bits(100.0f)) << "the yaw it saved";
    EXPECT_EQ(bits(object.rotation_y), bits(130.0f));
    EXPECT_EQ(bits(work.heading), bits(130.0f));
    EXPECT_EQ(recent(fn3::velm_object_turn_toward_player).at(0).args[1], bits(30.0f));
    work.value_float[4] = 5.5f;
    object.rotation_y = 100.0f;
    turned = 100.0f;
    pending = 0;
    tick();
    EXPECT_EQ(work.counter[0], 1) << "the window closed";
    std::vector<float> yaws;
    for (int t = 0; t < 4; ++t) {
        tick();
        yaws.push_back(object.rotation_y);
    }
    EXPECT_EQ(bits(yaws[0]), bits(70.0f));
    EXPECT_EQ(bits(yaws[1]), bits(40.0f));
    EXPECT_EQ(bits(yaws[2]), bits(10.0f));
    EXPECT_EQ(bits(yaws[3]), bits(5.5f));
    EXPECT_EQ(object.state, kExaminableIdle);
    EXPECT_EQ(work.first_call, 0);
    forget_calls();
    tick();
    EXPECT_EQ(recent(fn3::velm_current_object_start_once).size(), 1u);
}

// The sites in the order of the game's steps, with the registers the preview reads at each; f20
// and f22 are put back after the turn.
TEST_F(ExaminableTest, ThePreviewMeetsItsSitesInOrderWithTheirRegisters) {
    examined_at(100.0f);
    pending = 1;
    turned = 110.0f;
    tick();
    EXPECT_EQ(sites(), (std::vector<std::uint32_t>{site::kExaminedFaceSite, site::kExaminedPendingSite,
                                                   site::kExaminedTurnEndSite}));
    EXPECT_EQ(g_sites[1].v0, 1u) << "the pending answer stands in v0";
    pending = 0;
    tick();
    g_sites.clear();
    work.value_float[4] = 20.0f;
    object.rotation_y = 110.0f;
    guest_set_fpr_s(&ctx, 20, 1.25f);
    guest_set_fpr_s(&ctx, 22, 2.5f);
    tick();
    EXPECT_EQ(sites(), (std::vector<std::uint32_t>{site::kExaminedTurnWaySite, site::kExaminedTurnSite,
                                                   site::kExaminedTurnStoreSite, site::kExaminedTurnEndSite}));
    EXPECT_EQ(bits(g_sites[0].f12), bits(110.0f));
    EXPECT_EQ(bits(g_sites[0].f14), bits(20.0f));
    EXPECT_EQ(g_sites[0].a2, bits(30.0f));
    EXPECT_EQ(bits(g_sites[1].f12), bits(110.0f));
    EXPECT_EQ(bits(g_sites[1].rate), bits(-30.0f)) << "direction -1 times the 30-degree step";
    EXPECT_EQ(bits(guest_fpr_s(&ctx, 20)), bits(1.25f));
    EXPECT_EQ(bits(guest_fpr_s(&ctx, 22)), bits(2.5f));
    EXPECT_EQ(bits(object.rotation_y), bits(80.0f));
}

// At each site it takes over, the preview's answer stands in for the game's step.
TEST_F(ExaminableTest, EachSiteThePreviewTakesOverUsesItsAnswer) {
    examined_at(100.0f);
    pending = 1;
    turned = 110.0f;
    g_taken = site::kExaminedFaceSite;
    g_taken_f0 = 123.5f;
    tick();
    EXPECT_EQ(bits(object.rotation_y), bits(123.5f));
    EXPECT_EQ(bits(work.heading), bits(123.5f));
    EXPECT_TRUE(recent(fn3::velm_object_turn_toward_player).empty()) << "the game's turn is skipped";

    pending = 0;
    g_taken = site::kExaminedPendingSite;
    g_taken_v0 = 1;  // still pending, as the preview answers before the tick's last slice
    tick();
    EXPECT_EQ(work.counter[0], 0);
    g_taken = 0;
    tick();
    EXPECT_EQ(work.counter[0], 1);

    work.value_float[4] = 20.0f;
    object.rotation_y = 110.0f;
    g_taken = site::kExaminedTurnWaySite;
    g_taken_v0 = 1;
    tick();
    EXPECT_EQ(bits(object.rotation_y), bits(140.0f)) << "the preview's direction +1";
    g_taken = site::kExaminedTurnSite;
    g_taken_f0 = 77.25f;
    tick();
    EXPECT_EQ(bits(object.rotation_y), bits(77.25f));
    g_taken = site::kExaminedTurnStoreSite;
    object.rotation_y = 25.0f;
    tick();
    EXPECT_EQ(bits(object.rotation_y), bits(25.0f)) << "no store and no arrival";
    EXPECT_EQ(object.state, kExaminableTalking);
}

}  // namespace section09_examinable_test
