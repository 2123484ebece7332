// The examinable object of section 9, kind 77, which the preview drives on its per-frame routine.

#include "native/preview/preview_section_home.h"

#include "game/section09/addresses.h"
#include "game/section09/examinable.h"

namespace velm::native_preview::section09_preview {

namespace {

constexpr PreviewKindRoutine kKinds[] = {
    {77, PreviewKindRole::plain, game::section09::fn::velm_s9_8023DF3C},
};

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{9, game::section09::kRomAddress, kKinds};
    return home;
}

}  // namespace velm::native_preview::section09_preview
