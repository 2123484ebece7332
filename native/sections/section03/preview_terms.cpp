// What the gameplay preview knows of the world section's own kinds: the area markers and the
// pickups with their effect kinds are born timed, without a period, and the pickups' rise and
// shrink, the twinkles and the falling sparkles move by the preview's rise record.

#include "native/preview/preview_section_home.h"
#include "preview_world.h"

#include "game/section03/addresses.h"
#include "game/section03/area_markers.h"
#include "game/section03/pickup_collection.h"
#include "game/section03/pickup_states.h"

namespace velm::native_preview::section03_preview {

namespace {

namespace s3 = game::section03;

constexpr PreviewKindRange kTimedKinds[] = {{s3::kFirstAreaMarkerKind, s3::kLastAreaMarkerKind},
                                            {s3::kFirstPickupKind, s3::kSparkleFallKind}};

bool rise_record_applies(std::int32_t kind, std::int32_t state) {
    const bool pickup = kind >= s3::kFirstPickupKind && kind <= s3::kLastPickupKind;
    return (pickup && (state == s3::pickup_state::kRise || state == s3::pickup_state::kShrink)) ||
           kind == s3::kTwinkleKind || kind == s3::kSparkleFallKind;
}

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{
        .section = 3,
        .section_rom = s3::kRomAddress,
        .world = &world(),
        .timed_kinds = kTimedKinds,
        .rise_record_applies = rise_record_applies,
    };
    return home;
}

}  // namespace velm::native_preview::section03_preview
