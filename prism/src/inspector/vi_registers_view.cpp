// The debugger's "VI" section: the video interface's registers field by field.

#include <imgui.h>

#include <array>

#include "formats/bit_field.h"
#include "prism/inspector/debugger_state.h"

namespace Prism {

namespace vi_registers_view {

// `Width` bits of a register from bit `Shift`.
template <unsigned Shift, unsigned Width>
uint32_t field(uint32_t word) {
    return formats::BitField<Shift, Width>::get(word);
}

void burstLines(uint32_t burst) {
    ImGui::Indent();
    ImGui::Text("H Sync Width: %u", field<0, 8>(burst));
    ImGui::Text("Color Width: %u", field<8, 8>(burst));
    ImGui::Text("V Sync Width: %u", field<16, 4>(burst));
    ImGui::Text("Color Start: %u", field<20, 10>(burst));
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
    ImGui::TextUnformatted(std::array{"BLANK", "RESERVED", "16_BIT", "TYPE_32_BIT"}[field<0, 2>(s)]);
    ImGui::Text("Gamma Dither Enable: %u", field<2, 1>(s));
    ImGui::Text("Gamma Correction Enable: %u", field<3, 1>(s));
    ImGui::Text("Divot Enable: %u", field<4, 1>(s));
    ImGui::Text("V Bus Clock Enable: %u", field<5, 1>(s));
    ImGui::Text("Serrate: %u", field<6, 1>(s));
    ImGui::Text("Test Mode: %u", field<7, 1>(s));
    ImGui::Text("Anti-Aliasing Mode:");
    ImGui::SameLine();
    ImGui::TextUnformatted(
        std::array{"RESAMP_ALWAYS_FETCH", "RESAMP_FETCH_IF_NEEDED", "RESAMP_ONLY", "Unknown"}[field<8, 2>(s)]);
    ImGui::Text("Reserved: %u", field<10, 1>(s));
    ImGui::Text("Diagnostics: %u", field<11, 1>(s));
    ImGui::Text("Pixel Advance: %u", field<12, 4>(s));
    ImGui::Text("Dither Filter: %u", field<16, 1>(s));
    ImGui::Unindent();
    ImGui::Text("Origin: %u / 0x%X", vi.origin, vi.origin);
    ImGui::Text("Width: %u", vi.width);
    ImGui::Text("Intr: %u", vi.v_intr);
    ImGui::Text("V Current Line: %u", vi.v_current);
    ImGui::Text("Burst:");
    burstLines(vi.burst);
    ImGui::Text("V Sync: %u", vi.v_sync);
    pairLines("H Sync:", "H Sync: %u", field<0, 12>(vi.h_sync), "Leap: %u", field<16, 5>(vi.h_sync));
    pairLines("Leap:", "Leap A: %u", field<16, 12>(vi.leap), "Leap B: %u", field<0, 12>(vi.leap));
    pairLines("H Region:", "H Start: %u", field<16, 10>(vi.h_start), "H End: %u", field<0, 10>(vi.h_start));
    pairLines("V Region:", "V Start: %u", field<16, 10>(vi.v_start), "V End: %u", field<0, 10>(vi.v_start));
    ImGui::Text("V Burst:");
    burstLines(vi.v_burst);
    transformLines("X Transform:", "X Scale: %f", "X Offset: %f", vi.x_scale);
    transformLines("Y Transform:", "Y Scale: %f", "Y Offset: %f", vi.y_scale);
    ImGui::Unindent();
}

}  // namespace Prism
