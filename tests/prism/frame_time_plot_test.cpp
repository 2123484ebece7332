// The frame-time plot's data: each timer's ring read oldest first from its write position, and the
// y axis's top, 20 ms unless a shown line goes higher; the legend shows and hides lines.

#include <gtest/gtest.h>

#include <vector>

#include "imgui_script.h"
#include "prism/inspector/frame_time_plot.h"
#include "test_support/temp_folder.h"

namespace {

using Prism::PlotLine;
using Prism::ProfilingTimer;

TEST(FrameTimePlot, TheRingIsReadFromItsWritePositionSoTheNewestSampleIsLast) {
    ProfilingTimer timer(4);
    for (double sample : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        timer.push(sample);
    }
    EXPECT_EQ(Prism::chronologicalHistory(timer), (std::vector<double>{2.0, 3.0, 4.0, 5.0}));
}

TEST(FrameTimePlot, TheAxisReachesTheHighestShownSampleAndNoLowerThanTwentyMilliseconds) {
    ProfilingTimer low(3), high(3);
    low.push(4.0);
    high.push(31.5);
    std::vector<PlotLine> lines = {{"low", "low", &low}, {"high", "high", &high, false}};
    EXPECT_EQ(Prism::plotCeiling(lines), 20.0);
    lines[1].visible = true;
    EXPECT_EQ(Prism::plotCeiling(lines), 31.5);
}

TEST(FrameTimePlot, ALegendEntryHidesItsLine) {
    test_support::TempFolder folder;
    prism_test::ImGuiScript script(folder.path(), "[Window][Plot]\nPos=0,0\nSize=400,400\n", ImVec2(400, 400));
    ProfilingTimer timer(8);
    std::vector<PlotLine> lines = {{"Present", "Present (OS)", &timer}};
    const auto draw = [&] {
        ImGui::Begin("Plot");
        Prism::drawFrameTimePlot("Frametimes", lines);
        ImGui::End();
    };
    const ImGuiID entry =
        prism_test::ImGuiScript::idOf(prism_test::ImGuiScript::windowId("Plot"), {"Frametimes", "Present"});
    const auto place = script.find("Plot", entry, draw);
    ASSERT_TRUE(place);
    script.click(*place, draw);
    EXPECT_FALSE(lines[0].visible);
}

}  // namespace
