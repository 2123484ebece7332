// The traders of section 7, kinds 75 and 76, which the preview drives on their tick.

#include "native/preview/preview_section_home.h"

#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"

namespace velm::native_preview::section07_preview {

namespace {

constexpr PreviewKindRoutine kKinds[] = {
    {75, PreviewKindRole::plain, game::section07::site::kTraderTickSite},
    {76, PreviewKindRole::plain, game::section07::site::kTraderTickSite},
};

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{7, game::section07::kRomAddress, kKinds};
    return home;
}

}  // namespace velm::native_preview::section07_preview
