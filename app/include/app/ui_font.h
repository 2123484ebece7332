#pragma once
// The scalable font of the shell's text (DejaVu Sans from Debian's fonts-dejavu-core), built into
// the program: the PC menu rasterises it at the window's scale, so small windows stay legible.

#include <span>

namespace app {

extern const std::span<const unsigned char> kUiFontTtf;

// The menu's text height at scale 1 (a 720-pixel-high window).
constexpr float kUiFontPixels = 15.0f;

}  // namespace app
