// The traders of section 7, kinds 75 and 76, which the preview drives on their tick: their
// floating dialogue copies the world's tilt, and their turn toward the player (0x80223DE4) the
// world's turning routine, site for site.

#include "native/preview/preview_section_home.h"

#include "game/section03/hook_sites.h"
#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "game/section07/traders.h"

namespace velm::native_preview::section07_preview {

namespace {

namespace site = game::section07::site;
namespace world = game::section03::site;

constexpr PreviewKindRoutine kKinds[] = {
    {75, PreviewKindRole::plain, site::kTraderTickSite},
    {76, PreviewKindRole::plain, site::kTraderTickSite},
};

constexpr PreviewCopiedSite kCopiedSites[] = {
    {site::kTraderFaceSite, world::kMarkerTurnSite},
    {site::kTraderPendingSite, world::kMarkerMessageSite},
    {site::kTraderTurnWaySite, world::kMarkerReturnDirectionSite},
    {site::kTraderTurnSite, world::kMarkerReturnTurnSite},
    {site::kTraderTurnStoreSite, world::kMarkerReturnApplySite},
    {site::kTraderTradeEndSite, world::kMarkerFaceExitSite},
};

// The traders are born timed, without a period.
constexpr PreviewKindRange kTimedKinds[] = {{75, 76}};

constexpr PreviewFloatingDialogue kFloatingDialogue{site::kTraderTickSite, site::kTraderBobSite,
                                                    site::kTraderBobPhaseSite, game::section07::kTraderBobFactor};

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{
        .section = 7,
        .section_rom = game::section07::kRomAddress,
        .kinds = kKinds,
        .copied_sites = kCopiedSites,
        .floating_dialogue = &kFloatingDialogue,
        .timed_kinds = kTimedKinds,
    };
    return home;
}

}  // namespace velm::native_preview::section07_preview
