#pragma once
// The world the preview runs in, as section 3's preview home gives it to the shared core.

#include "native/preview/preview_world.h"

namespace velm::native_preview::section03_preview {

const PreviewWorld& world();

}  // namespace velm::native_preview::section03_preview
