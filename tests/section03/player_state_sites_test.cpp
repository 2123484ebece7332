// Every preview hook site of the action states is met with its own key by the routine it lies
// in, and every such site of the section's list is one of them. What each site's answer does is
// tested with its state family.
#include "game/section03/hook_sites.h"
#include "player_states_fixture.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace player_state_sites_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
using section03_test::preview_script;

struct SiteCase {
    std::uint32_t site;
    guest_func routine;
};

const SiteCase kSiteCases[] = {
    {site::kPlayerDefeatSkipSite, velm_player_defeat_control},
    {site::kPlayerPitFallSkipSite, velm_player_pit_fall_control},
    {site::kPlayerDefeatSequenceSkipSite, velm_player_defeat_sequence},
    {site::kPlayerExitSkipSite, velm_player_exit_control},
    {site::kPlayerFloatMotionSkipSite, velm_player_float_motion},
    {site::kPlayerBlastAStepSite, velm_player_blast_a_motion},
    {site::kPlayerBlastCStepSite, velm_player_blast_c_motion},
    {site::kPlayerDelayedCountSite, velm_player_hurt_delayed_control},
    {site::kPlayerDelayedHopSite, velm_player_hurt_delayed_motion},
    {site::kPlayerFloatStartStepSite, velm_player_float_start_motion},
    {site::kPlayerSpinEndSite, velm_player_spin_control},
    {site::kPlayerSpinTurnSite, velm_player_spin_motion},
    {site::kPlayerPushEndSite, velm_player_push_control},
    {site::kPlayerCarriedEndSite, velm_player_carried_control},
    {site::kPlayerCarriedTurnSite, velm_player_carried_motion},
    {site::kPlayerBlastBStepSite, velm_player_blast_b_motion},
    {site::kPlayerFallLandingSite, velm_player_fall_control},
    {site::kPlayerItemUse31LandingSite, velm_player_item_use_31_control},
    {site::kPlayerHurtAirLandingSite, velm_player_hurt_air_control},
    {site::kPlayerHurtGroundLandingSite, velm_player_hurt_ground_control},
    {site::kPlayerBlastALandingSite, velm_player_blast_a_control},
    {site::kPlayerBlastBLandingSite, velm_player_blast_b_control},
    {site::kPlayerBlastCLandingSite, velm_player_blast_c_control},
    {site::kPlayerDelayedLandingSite, velm_player_hurt_delayed_control},
    {site::kPlayerFloatStartCountSite, velm_player_float_start_control},
    {site::kPlayerSpinEntrySite, velm_player_enter_spin},
    {site::kPlayerPushEntrySite, velm_player_enter_push},
    {site::kPlayerCarriedEntrySite, velm_player_enter_carried},
    {site::kPlayerRecover34Site, velm_player_hurt_air_recover_control},
    {site::kPlayerRecover36Site, velm_player_hurt_ground_landing_control},
    {site::kPlayerRecover39Site, velm_player_blast_a_recover_control},
    {site::kPlayerBlastBEndSite, velm_player_blast_b_motion},
    {site::kPlayerRecover42Site, velm_player_blast_b_recover_control},
    {site::kPlayerRecover45Site, velm_player_blast_c_recover_control},
    {site::kPlayerDelayedEntrySite, velm_player_enter_hurt_delayed},
    {site::kPlayerDelayedEndSite, velm_player_hurt_delayed_motion},
    {site::kPlayerRecover47Site, velm_player_hurt_delayed_landing_control},
    {site::kPlayerHurtFlightEndSite, velm_player_hurt_flight_control},
    {site::kPlayerFloatStartEntrySite, velm_player_enter_float_start},
    {site::kPlayerFloatStartEndSite, velm_player_float_start_control},
    {site::kPlayerDefeatEntrySite, velm_player_enter_defeat},
    {site::kPlayerPitFallEntrySite, velm_player_enter_pit_fall},
    {site::kPlayerDefeat52EntrySite, velm_player_enter_defeat_52},
    {site::kPlayerDefeat53EntrySite, velm_player_enter_defeat_53},
    {site::kPlayerDefeat54EntrySite, velm_player_enter_defeat_54},
    {site::kPlayerDefeat55EntrySite, velm_player_enter_defeat_55},
    {site::kPlayerDefeat56EntrySite, velm_player_enter_defeat_56},
    {site::kPlayerExitEntrySite, velm_player_enter_exit},
};

using PlayerStateSitesTest = PlayerStatesTest;

TEST_F(PlayerStateSitesTest, EachRoutineMeetsItsSiteWithItsKey) {
    for (const SiteCase& c : kSiteCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.site);
        preview_script.sites.clear();
        // The landing tests' paths: the delayed hit counted down, blast B launched.
        work().state_counter = c.site == site::kPlayerDelayedLandingSite ? 0 : 100;
        call(c.routine);
        EXPECT_EQ(std::count(preview_script.sites.begin(), preview_script.sites.end(), c.site), 1);
    }
}

TEST_F(PlayerStateSitesTest, TheCasesCoverEveryPreviewSiteOfTheStates) {
    std::set<std::uint32_t> listed;
#define VELM_COLLECT_PREVIEW_SITE(name, key, hook, routine)      \
    if (std::string_view{#hook} == "velm_native_preview_hook") { \
        listed.insert(key);                                      \
    }
    namespace fn = game::section03::fn;
    VELM_SECTION03_PLAYER_STATE_HOOK_SITES(VELM_COLLECT_PREVIEW_SITE)
#undef VELM_COLLECT_PREVIEW_SITE
    std::set<std::uint32_t> tested;
    for (const SiteCase& c : kSiteCases) {
        tested.insert(c.site);
    }
    EXPECT_EQ(tested, listed);
    EXPECT_EQ(listed.size(), 48u) << "the states carry 48 preview sites";
}

}  // namespace player_state_sites_test
