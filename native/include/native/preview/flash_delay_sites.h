#pragma once
// The flash's delayed action runs once per game tick while the flash is in its first state. Inside
// the preview's slices it waits for the slice that ends the tick, and runs there only once per
// flash however many passes reach it: a record of the flash as it stood when its routine last
// ended a tick tells a repeated pass from a changed flash.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velm::native_preview {

struct FlashDelayRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::int32_t work_34 = 0;
    std::int32_t work_44 = 0;
    std::uint32_t state = 0;
    bool valid = false;

    friend bool operator==(const FlashDelayRecord&, const FlashDelayRecord&) = default;
};

std::array<FlashDelayRecord, 570>& flash_delay_records();

// The answer at one of the two sites inside a slice, or nothing (the later families, then 0).
std::optional<std::int32_t> native_preview_flash_delay_site(std::uint8_t* rdram, std::uint32_t site);

}  // namespace velm::native_preview
