#pragma once
// The renderer settings display-list interpretation reads. The application owns them and hands
// the State copies at setup and whenever they change.

#include <cstdint>

namespace Prism {

enum class Antialiasing : std::uint8_t { None = 0, MSAA2X = 1, MSAA4X = 2, MSAA8X = 3 };

struct UserConfiguration {
    Antialiasing antialiasing = Antialiasing::None;
    std::uint8_t upscale2D = 0;  // 0 never, 1 scaled rectangles only, 2 all
    bool threePointFiltering = true;
    bool developerMode = false;
};

struct EmulatorConfiguration {
    bool postBlendNoise = false;
    bool postBlendNoiseNegative = false;
    bool renderToRAM = false;
    bool copyWithGPU = true;  // "Copy with GPU"
};

struct EnhancementConfiguration {
    bool reinterpretationFixULS = false;  // "Reinterpretation Fix ULS"
    std::uint32_t presentationMode = 0;   // "Mode##Presentation"; 2 = early presentation
    bool removeBorders = false;
    bool fixLRWithScissor = false;  // "Fix LR with Scissor"
    bool forceBranch = false;       // "Force Branch": every depth branch is taken
    bool fixBilerpMismatch = false;
    bool framebufferFastPath = false;  // "Framebuffer Fast Path"
    bool scaleLOD = false;             // "Scale LOD"
};

// Samples per pixel of an antialiasing setting.
constexpr std::uint32_t sampleCount(Antialiasing antialiasing) {
    switch (antialiasing) {
        case Antialiasing::MSAA2X:
            return 2;
        case Antialiasing::MSAA4X:
            return 4;
        case Antialiasing::MSAA8X:
            return 8;
        default:
            return 1;
    }
}

}  // namespace Prism
