#pragma once
// The renderer settings display-list interpretation reads. The application owns them and hands
// the State copies at setup and whenever they change.

#include <cstdint>

namespace Prism {

enum class Antialiasing : std::uint8_t { None = 0, MSAA2X = 1, MSAA4X = 2, MSAA8X = 3 };

enum class Resolution : std::uint32_t { Original = 0, WindowIntegerScale = 1, Manual = 2 };
enum class AspectRatio : std::uint32_t { Original = 0, Expand = 1, Manual = 2 };
enum class RefreshRate : std::uint32_t { Original = 0, Display = 1, Manual = 2 };

struct UserConfiguration {
    Resolution resolution = Resolution::WindowIntegerScale;
    double resolutionMultiplier = 2.0;
    std::int32_t downsampleMultiplier = 1;
    AspectRatio aspectRatio = AspectRatio::Original;
    double aspectTarget = double(16.0f / 9.0f);
    AspectRatio extAspectRatio = AspectRatio::Original;
    double extAspectTarget = double(16.0f / 9.0f);
    RefreshRate refreshRate = RefreshRate::Original;
    std::int32_t refreshRateTarget = 60;
    bool idleWorkActive = true;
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
