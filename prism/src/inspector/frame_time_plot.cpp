#include "prism/inspector/frame_time_plot.h"

#include <imgui.h>

#include <algorithm>
#include <array>

namespace Prism {

namespace frame_time_plot {

constexpr float kPlotHeight = 160.0f;
constexpr double kDefaultCeiling = 20.0;

ImU32 lineColor(size_t index) {
    constexpr std::array<ImU32, 10> kColors = {IM_COL32(230, 80, 80, 255),  IM_COL32(80, 200, 80, 255),
                                               IM_COL32(80, 140, 240, 255), IM_COL32(230, 200, 60, 255),
                                               IM_COL32(200, 90, 220, 255), IM_COL32(60, 210, 210, 255),
                                               IM_COL32(240, 150, 60, 255), IM_COL32(160, 160, 160, 255),
                                               IM_COL32(150, 110, 70, 255), IM_COL32(250, 250, 250, 255)};
    return kColors[index % kColors.size()];
}

}  // namespace frame_time_plot

std::vector<double> chronologicalHistory(const ProfilingTimer& timer) {
    const std::vector<double>& ring = timer.history();
    std::vector<double> ordered;
    ordered.reserve(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        ordered.push_back(ring[(timer.historyIndex() + i) % ring.size()]);
    }
    return ordered;
}

double plotCeiling(const std::vector<PlotLine>& lines) {
    double ceiling = frame_time_plot::kDefaultCeiling;
    for (const PlotLine& line : lines) {
        if (line.visible && line.timer != nullptr && !line.timer->history().empty()) {
            const auto& ring = line.timer->history();
            ceiling = std::max(ceiling, *std::max_element(ring.begin(), ring.end()));
        }
    }
    return ceiling;
}

bool drawFrameTimePlot(const char* label, std::vector<PlotLine>& lines) {
    using namespace frame_time_plot;
    ImGui::PushID(label);
    const float width = std::max(ImGui::GetContentRegionAvail().x, 64.0f);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##plot", ImVec2(width, kPlotHeight));
    const bool visible = ImGui::IsItemVisible();
    if (visible) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImVec2 end(origin.x + width, origin.y + kPlotHeight);
        draw->AddRectFilled(origin, end, IM_COL32(20, 20, 24, 255));
        draw->AddRect(origin, end, IM_COL32(110, 110, 120, 255));
        const double ceiling = plotCeiling(lines);
        char axis[32];
        std::snprintf(axis, sizeof(axis), "%.0f ms", ceiling);
        draw->AddText(ImVec2(origin.x + 4, origin.y + 2), IM_COL32(200, 200, 200, 255), axis);
        draw->AddText(ImVec2(origin.x + 4, end.y - ImGui::GetTextLineHeight() - 2), IM_COL32(200, 200, 200, 255), "0");
        for (size_t l = 0; l < lines.size(); ++l) {
            if (!lines[l].visible || lines[l].timer == nullptr) {
                continue;
            }
            const std::vector<double> samples = chronologicalHistory(*lines[l].timer);
            if (samples.size() < 2) {
                continue;
            }
            std::vector<ImVec2> points;
            points.reserve(samples.size());
            const float step = width / float(samples.size() - 1);
            for (size_t i = 0; i < samples.size(); ++i) {
                const double fraction = std::clamp(samples[i] / ceiling, 0.0, 1.0);
                points.emplace_back(origin.x + step * float(i), end.y - float(fraction) * kPlotHeight);
            }
            draw->AddPolyline(points.data(), int(points.size()), lineColor(l), 0, 1.5f);
        }
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        ImGui::PushStyleColor(ImGuiCol_CheckMark, ImGui::ColorConvertU32ToFloat4(lineColor(l)));
        ImGui::Checkbox(lines[l].name, &lines[l].visible);
        ImGui::PopStyleColor();
        if (l % 3 != 2 && l + 1 < lines.size()) {
            ImGui::SameLine();
        }
    }
    ImGui::PopID();
    return visible;
}

}  // namespace Prism
