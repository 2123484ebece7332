#pragma once
// Reads the images a readback tracker holds from the renderer's render targets into guest RAM, once
// the renderer has drawn and shown everything handed to it, and empties the tracker. The worker is
// the caller's own: the renderer's threads may still record on theirs.

#include "readback_tracker.h"

#include "prism/application/application.h"
#include "prism/framebuffers/command_worker.h"

#include <cstdint>

namespace app {

void flush_readbacks(Prism::Application& renderer, Prism::CommandWorker& worker, std::uint8_t* rdram,
                     ReadbackTracker& tracker);

// The renderer's workload filter for the tracker: true when the tracker takes the workload; else
// what it holds is read back at once, before the workload is rendered into guest RAM.
bool tracker_accept(Prism::Application& renderer, Prism::CommandWorker& worker, std::uint8_t* rdram,
                    ReadbackTracker& tracker, Prism::Workload& workload);

}  // namespace app
