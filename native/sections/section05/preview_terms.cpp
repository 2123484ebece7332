// What the gameplay preview knows of section 5: kind 316 carries one of the world's pickups 111,
// 112 or 114 in its state 101, and the pickup follows it as its parent.

#include "native/preview/preview_section_home.h"

#include "game/section05/addresses.h"

namespace velm::native_preview::section05_preview {

namespace {

constexpr std::int32_t kCarriedPickups[] = {111, 112, 114};
constexpr PreviewPickupCarrier kPickupCarriers[] = {{316, 101, kCarriedPickups}};

}  // namespace

const PreviewSectionHome& home() {
    static const PreviewSectionHome home{
        .section = 5,
        .section_rom = game::section05::kRomAddress,
        .pickup_carriers = kPickupCarriers,
    };
    return home;
}

}  // namespace velm::native_preview::section05_preview
