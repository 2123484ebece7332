#pragma once

#include "runtime/overlays.h"
#include "runtime/sections.h"

namespace test_support {

// A fixture that registers a section table of its own keeps the records: when it ends, the runtime
// must forget them, or a later test's transfer walks the loaded sections of freed records.
inline void forget_section_table() {
    runtime::register_section_table({nullptr, 0, 0}, {nullptr, 0});
    runtime::reset_sections();
    runtime::overlay_tracking_reset();
}

}  // namespace test_support
