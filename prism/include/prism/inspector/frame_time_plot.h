#pragma once
// The Render tab's frame-time plot, drawn with ImGui's draw list: one line per profiling timer
// over its history ring, the newest sample at the right, a legend whose entries show and hide the
// lines, the y axis in milliseconds from 0 to at least 20.

#include <vector>

#include "prism/queues/frame_resources.h"

namespace Prism {

struct PlotLine {
    const char* name = "";
    const char* averageName = "";  // in the averages under the plot
    const ProfilingTimer* timer = nullptr;
    bool visible = true;
};

// The ring read from its write position on: oldest first.
std::vector<double> chronologicalHistory(const ProfilingTimer& timer);
// The top of the y axis: 20 ms, or the largest visible sample when that is higher.
double plotCeiling(const std::vector<PlotLine>& lines);

// Returns false when the plot is clipped away (its statistics then are not shown either).
bool drawFrameTimePlot(const char* label, std::vector<PlotLine>& lines);

}  // namespace Prism
