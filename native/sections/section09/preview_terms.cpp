// The examinable object of section 9, kind 77, which the preview drives on its per-frame routine:
// its turn toward the player (0x8023DE08) copies the world's turning routine, site for site.

#include "native/preview/preview_section_home.h"

#include "game/section03/hook_sites.h"
#include "game/section09/addresses.h"
#include "game/section09/examinable.h"
#include "game/section09/hook_sites.h"

namespace velm::native_preview::section09_preview {

namespace {

namespace site = game::section09::site;
namespace world = game::section03::site;

constexpr PreviewKindRoutine kKinds[] = {
    {77, PreviewKindRole::plain, game::section09::fn::velm_s9_8023DF3C},
};

constexpr PreviewCopiedSite kCopiedSites[] = {
    {site::kExaminedFaceSite, world::kMarkerTurnSite},
    {site::kExaminedPendingSite, world::kMarkerMessageSite},
    {site::kExaminedTurnWaySite, world::kMarkerReturnDirectionSite},
    {site::kExaminedTurnSite, world::kMarkerReturnTurnSite},
    {site::kExaminedTurnStoreSite, world::kMarkerReturnApplySite},
    {site::kExaminedTurnEndSite, world::kMarkerFaceExitSite},
};

// The examinable object is born timed, without a period.
constexpr PreviewKindRange kTimedKinds[] = {{77, 77}};

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{
        .section = 9,
        .section_rom = game::section09::kRomAddress,
        .kinds = kKinds,
        .copied_sites = kCopiedSites,
        .timed_kinds = kTimedKinds,
    };
    return home;
}

}  // namespace velm::native_preview::section09_preview
