// The debugger's "VI" section: the video interface's registers field by field.

#include <imgui.h>

#include <array>

#include "prism/inspector/debugger_state.h"

namespace Prism {

namespace vi_registers_view {

uint32_t field(uint32_t word, uint32_t shift, uint32_t width) { return (word >> shift) & ((1u << width) - 1); }

void burstLines(uint32_t burst) {
    ImGui::Indent();
    ImGui::Text("H Sync Width: %u", field(burst, 0, 8));
    ImGui::Text("Color Width: %u", field(burst, 8, 8));
    ImGui::Text("V Sync Width: %u", field(burst, 16, 4));
    ImGui::Text("Color Start: %u", field(burst, 20, 10));
    ImGui::Unindent();
}

void pairLines(const char* heading, const char* first, uint32_t firstValue, const char* second, uint32_t secondValue) {
    ImGui::Text("%s", heading);
    ImGui::Indent();
    ImGui::Text(first, firstValue);
    ImGui::Text(second, secondValue);
    ImGui::Unindent();
}

void transformLines(const char* heading, const char* scale, const char* offset, uint32_t word) {
    ImGui::Text("%s", heading);
    ImGui::Indent();
    ImGui::Text(scale, 1024.0 / double(word & 0xFFF));
    ImGui::Text(offset, double((word >> 16) & 0xFFF) / 1024.0);
    ImGui::Unindent();
}

}  // namespace vi_registers_view

void drawVIRegisters(const VI& vi) {
    using namespace vi_registers_view;
    const uint32_t s = vi.status;
    ImGui::Indent();
    ImGui::Text("Status:");
    ImGui::Indent();
    ImGui::Text("Type:");
    ImGui::SameLine();
    ImGui::TextUnformatted(std::array{"BLANK", "RESERVED", "16_BIT", "TYPE_32_BIT"}[field(s, 0, 2)]);
    ImGui::Text("Gamma Dither Enable: %u", field(s, 2, 1));
    ImGui::Text("Gamma Correction Enable: %u", field(s, 3, 1));
    ImGui::Text("Divot Enable: %u", field(s, 4, 1));
    ImGui::Text("V Bus Clock Enable: %u", field(s, 5, 1));
    ImGui::Text("Serrate: %u", field(s, 6, 1));
    ImGui::Text("Test Mode: %u", field(s, 7, 1));
    ImGui::Text("Anti-Aliasing Mode:");
    ImGui::SameLine();
    ImGui::TextUnformatted(
        std::array{"RESAMP_ALWAYS_FETCH", "RESAMP_FETCH_IF_NEEDED", "RESAMP_ONLY", "Unknown"}[field(s, 8, 2)]);
    ImGui::Text("Reserved: %u", field(s, 10, 1));
    ImGui::Text("Diagnostics: %u", field(s, 11, 1));
    ImGui::Text("Pixel Advance: %u", field(s, 12, 4));
    ImGui::Text("Dither Filter: %u", field(s, 16, 1));
    ImGui::Unindent();
    ImGui::Text("Origin: %u / 0x%X", vi.origin, vi.origin);
    ImGui::Text("Width: %u", vi.width);
    ImGui::Text("Intr: %u", vi.v_intr);
    ImGui::Text("V Current Line: %u", vi.v_current);
    ImGui::Text("Burst:");
    burstLines(vi.burst);
    ImGui::Text("V Sync: %u", vi.v_sync);
    pairLines("H Sync:", "H Sync: %u", field(vi.h_sync, 0, 12), "Leap: %u", field(vi.h_sync, 16, 5));
    pairLines("Leap:", "Leap A: %u", field(vi.leap, 16, 12), "Leap B: %u", field(vi.leap, 0, 12));
    pairLines("H Region:", "H Start: %u", field(vi.h_start, 16, 10), "H End: %u", field(vi.h_start, 0, 10));
    pairLines("V Region:", "V Start: %u", field(vi.v_start, 16, 10), "V End: %u", field(vi.v_start, 0, 10));
    ImGui::Text("V Burst:");
    burstLines(vi.v_burst);
    transformLines("X Transform:", "X Scale: %f", "X Offset: %f", vi.x_scale);
    transformLines("Y Transform:", "Y Scale: %f", "Y Offset: %f", vi.y_scale);
    ImGui::Unindent();
}

}  // namespace Prism
