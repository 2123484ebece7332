#pragma once
// The console's graphics-interface vocabulary for the debugger's views: image formats and pixel
// sizes, tile addressing, transform groups and the colour combiner's inputs and equation, named
// one way everywhere. The show* operations draw into the current ImGui window; the rest return
// text.

#include <cstdint>
#include <string>

#include "prism/workload.h"

namespace Prism {

std::string imageFormatName(uint32_t format);
std::string imageSizeName(uint32_t size);
// The 2-bit clamp/mirror field of a tile's S or T.
std::string addressingName(uint32_t addressing);
// Combiner input ids as the renderer maps multiplexer values (colorInputCode, alphaInputCode).
std::string colorInputName(uint32_t id);
std::string alphaInputName(uint32_t id);
// "(A(a) - B(b)) * C(c) + D(d)" of one cycle; `combine` as a draw call keeps it, the first command
// word in the low half. Any non-zero cycle is cycle 1.
std::string colorCombinerText(uint64_t combine, uint32_t cycle);
std::string alphaCombinerText(uint64_t combine, uint32_t cycle);
// The group's id and its twelve component settings, POS to EDIT.
std::string transformGroupText(const TransformGroup& group);

void showImageFormat(const char* label, uint32_t format);
void showImageSize(const char* label, uint32_t size);
void showAddressing(const char* label, uint32_t addressing);
void showTransformGroup(const char* label, const TransformGroup& group);

}  // namespace Prism
