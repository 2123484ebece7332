#pragma once
// How far the present thread has come through the frames the workload thread generates for one
// workload: interpolated frames are published one by one, so a target is not overwritten before
// it has been shown.

#include <cstdint>

namespace Prism {

struct PresentProgress {
    uint32_t presented = 0;
    uint32_t generated = 0;
    uint32_t total = 0;
    uint8_t stopped = 0;
    // The present thread is drawing one of the generated frames and has not published it yet: the
    // workload thread leaves the interpolated targets alone until it has.
    uint8_t showing = 0;
};
static_assert(sizeof(PresentProgress) == 16);

}  // namespace Prism
