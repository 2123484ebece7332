#pragma once
// The renderer's settings. The user configuration is what the player chooses and what prism.json
// keeps; the application owns it and hands the display-list State and the queue threads copies at
// setup and whenever it changes.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Prism {

struct UserConfiguration {
    // The first value of each list is what a JSON name that matches none reads as.
    enum class GraphicsAPI : std::uint32_t { D3D12 = 0, Vulkan = 1, Metal = 2, Automatic = 3 };
    enum class Resolution : std::uint32_t { Original = 0, WindowIntegerScale = 1, Manual = 2 };
    enum class Antialiasing : std::uint32_t { None = 0, MSAA2X = 1, MSAA4X = 2, MSAA8X = 3 };
    enum class Filtering : std::uint32_t { Nearest = 0, Linear = 1, AntiAliasedPixelScaling = 2 };
    enum class AspectRatio : std::uint32_t { Original = 0, Expand = 1, Manual = 2 };
    enum class Upscale2D : std::uint32_t { Original = 0, ScaledOnly = 1, All = 2 };
    enum class RefreshRate : std::uint32_t { Original = 0, Display = 1, Manual = 2 };
    enum class InternalColorFormat : std::uint32_t { Standard = 0, High = 1, Automatic = 2 };
    enum class HardwareResolve : std::uint32_t { Disabled = 0, Enabled = 1, Automatic = 2 };
    // The swap chain's image count less two; kept in JSON as that number.
    enum class DisplayBuffering : std::uint32_t { Double = 0, Triple = 1 };

    // 16/9 and 0.1 as the single-precision values the settings have always stored.
    static constexpr double kDefaultAspectTarget = static_cast<double>(16.0f / 9.0f);
    static constexpr double kMinAspectTarget = static_cast<double>(0.1f);
    static constexpr double kMaxAspectTarget = 100.0;
    static constexpr double kMaxResolutionMultiplier = 32.0;
    static constexpr std::int32_t kMaxDownsampleMultiplier = 32;
    static constexpr std::int32_t kMinRefreshRateTarget = 10;
    static constexpr std::int32_t kMaxRefreshRateTarget = 1000;

    GraphicsAPI graphicsAPI = GraphicsAPI::Automatic;
    Resolution resolution = Resolution::WindowIntegerScale;
    DisplayBuffering displayBuffering = DisplayBuffering::Double;
    Antialiasing antialiasing = Antialiasing::None;
    double resolutionMultiplier = 2.0;
    std::int32_t downsampleMultiplier = 1;
    Filtering filtering = Filtering::AntiAliasedPixelScaling;
    AspectRatio aspectRatio = AspectRatio::Original;
    double aspectTarget = kDefaultAspectTarget;
    AspectRatio extAspectRatio = AspectRatio::Original;
    double extAspectTarget = kDefaultAspectTarget;
    Upscale2D upscale2D = Upscale2D::ScaledOnly;
    bool threePointFiltering = true;
    RefreshRate refreshRate = RefreshRate::Original;
    std::int32_t refreshRateTarget = 60;
    InternalColorFormat internalColorFormat = InternalColorFormat::Automatic;
    HardwareResolve hardwareResolve = HardwareResolve::Automatic;
    bool idleWorkActive = true;
    bool developerMode = false;
    // Texture packs loaded at set-up, later ones taking precedence: folders or zip archives, a
    // relative path taken from the data directory. Written only when there are any.
    std::vector<std::string> texturePacks;
    // Where every texture the game loads is dumped, from set-up on; empty dumps nothing. Relative
    // to the data directory like the packs; written only when set.
    std::string textureDumpFolder;

    void setDefaults() { *this = UserConfiguration{}; }

    // Parses the whole stream; without a "configuration" member the defaults stand. A parse error
    // or a value of the wrong JSON type prints "JSON parsing error: ..." and leaves the defaults:
    // false then, and false when the stream reports a bad state.
    bool read(std::istream& stream);
    // Each key on its own; a missing one keeps its default. Throws nlohmann's type error for a
    // number, bool or object of the wrong JSON type.
    void readJson(const nlohmann::json& object);
    nlohmann::json writeJson() const;
    // {"configuration": ...} indented by four, keys in byte order, one newline after.
    bool write(std::ostream& stream) const;

    // Every value into its range; Metal, which this renderer does not have, becomes Automatic.
    void validate();

    std::uint32_t msaaSampleCount() const { return sampleCountOf(antialiasing); }
    static constexpr std::uint32_t sampleCountOf(Antialiasing antialiasing) {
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

    static bool isGraphicsAPISupported(GraphicsAPI graphicsAPI) { return graphicsAPI != GraphicsAPI::Metal; }
    // Automatic becomes the API this platform draws with; any other value stays.
    static GraphicsAPI resolveGraphicsAPI(GraphicsAPI graphicsAPI);
    // Why Automatic becomes what resolveGraphicsAPI makes of it here, for the set-up's log.
    static const char* automaticGraphicsAPIReason();

    bool operator==(const UserConfiguration&) const = default;
};

using Antialiasing = UserConfiguration::Antialiasing;

// Samples per pixel of an antialiasing setting.
constexpr std::uint32_t sampleCount(Antialiasing antialiasing) {
    return UserConfiguration::sampleCountOf(antialiasing);
}

void to_json(nlohmann::json& json, UserConfiguration::GraphicsAPI value);
void from_json(const nlohmann::json& json, UserConfiguration::GraphicsAPI& value);
void to_json(nlohmann::json& json, UserConfiguration::Resolution value);
void from_json(const nlohmann::json& json, UserConfiguration::Resolution& value);
void to_json(nlohmann::json& json, UserConfiguration::Antialiasing value);
void from_json(const nlohmann::json& json, UserConfiguration::Antialiasing& value);
void to_json(nlohmann::json& json, UserConfiguration::Filtering value);
void from_json(const nlohmann::json& json, UserConfiguration::Filtering& value);
void to_json(nlohmann::json& json, UserConfiguration::AspectRatio value);
void from_json(const nlohmann::json& json, UserConfiguration::AspectRatio& value);
void to_json(nlohmann::json& json, UserConfiguration::Upscale2D value);
void from_json(const nlohmann::json& json, UserConfiguration::Upscale2D& value);
void to_json(nlohmann::json& json, UserConfiguration::RefreshRate value);
void from_json(const nlohmann::json& json, UserConfiguration::RefreshRate& value);
void to_json(nlohmann::json& json, UserConfiguration::InternalColorFormat value);
void from_json(const nlohmann::json& json, UserConfiguration::InternalColorFormat& value);
void to_json(nlohmann::json& json, UserConfiguration::HardwareResolve value);
void from_json(const nlohmann::json& json, UserConfiguration::HardwareResolve& value);

struct EmulatorConfiguration {
    bool postBlendNoise = false;
    bool postBlendNoiseNegative = false;
    bool renderToRAM = false;
    bool copyWithGPU = true;  // "Copy with GPU"
    bool operator==(const EmulatorConfiguration&) const = default;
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
    bool operator==(const EnhancementConfiguration&) const = default;
};

}  // namespace Prism
