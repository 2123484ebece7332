#include "prism/configuration.h"

#include "prism/bounded_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

namespace Prism {

namespace {

using Config = UserConfiguration;

// A hand-written prism.json is a few hundred bytes and two levels deep; anything far beyond that
// is not a configuration, and the parser must not be led into it.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
constexpr int kMaxDocumentDepth = 8;

template <typename Enum, std::size_t N>
void writeName(nlohmann::json& json, Enum value, const std::array<const char*, N>& names) {
    const auto index = static_cast<std::size_t>(value);
    json = names[index < N ? index : 0];
}

// Names are matched exactly; anything else, of any JSON type, is the first value of the list.
template <typename Enum, std::size_t N>
void readName(const nlohmann::json& json, Enum& value, const std::array<const char*, N>& names) {
    value = static_cast<Enum>(0);
    if (!json.is_string()) {
        return;
    }
    const auto& text = json.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            value = static_cast<Enum>(i);
            return;
        }
    }
}

constexpr std::array<const char*, 4> kGraphicsAPINames = {"D3D12", "Vulkan", "Metal", "Automatic"};
constexpr std::array<const char*, 3> kResolutionNames = {"Original", "WindowIntegerScale", "Manual"};
constexpr std::array<const char*, 4> kAntialiasingNames = {"None", "MSAA2X", "MSAA4X", "MSAA8X"};
constexpr std::array<const char*, 3> kFilteringNames = {"Nearest", "Linear", "AntiAliasedPixelScaling"};
constexpr std::array<const char*, 3> kAspectRatioNames = {"Original", "Expand", "Manual"};
constexpr std::array<const char*, 3> kUpscale2DNames = {"Original", "ScaledOnly", "All"};
constexpr std::array<const char*, 3> kRefreshRateNames = {"Original", "Display", "Manual"};
constexpr std::array<const char*, 3> kInternalColorFormatNames = {"Standard", "High", "Automatic"};
constexpr std::array<const char*, 3> kHardwareResolveNames = {"Disabled", "Enabled", "Automatic"};

void requireNumber(const nlohmann::json& json, const char* key) {
    if (!json.is_number()) {
        throw nlohmann::json::type_error::create(
            302, std::string("\"") + key + "\" must be a number, not " + json.type_name(), &json);
    }
}

void requireObject(const nlohmann::json& json, const char* what) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, std::string(what) + " must be an object, not " + json.type_name(),
                                                 &json);
    }
}

// Any JSON number, fractions truncated toward zero; values beyond the 32-bit range saturate, so
// that no conversion overflows before the range check.
std::int32_t readInteger(const nlohmann::json& json, const char* key) {
    requireNumber(json, key);
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(kHighest) ? static_cast<std::int32_t>(kHighest)
                                                            : static_cast<std::int32_t>(value);
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(value, static_cast<std::int64_t>(kLowest), static_cast<std::int64_t>(kHighest)));
    }
    return static_cast<std::int32_t>(std::clamp(std::trunc(json.get<double>()), kLowest, kHighest));
}

template <typename Field>
void readKey(const nlohmann::json& object, const char* key, Field& field) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    if constexpr (std::is_same_v<Field, bool>) {
        field = found->template get<bool>();
    } else if constexpr (std::is_same_v<Field, double>) {
        requireNumber(*found, key);
        field = found->template get<double>();
    } else if constexpr (std::is_same_v<Field, std::int32_t>) {
        field = readInteger(*found, key);
    } else if constexpr (std::is_same_v<Field, Config::DisplayBuffering>) {
        // No names of its own: the number, truncated, and brought into range by validate.
        field = static_cast<Config::DisplayBuffering>(std::max(readInteger(*found, key), 0));
    } else {
        found->get_to(field);
    }
}

template <typename Enum>
Enum clampEnum(Enum value, Enum highest) {
    return static_cast<std::uint32_t>(value) > static_cast<std::uint32_t>(highest) ? highest : value;
}

// NaN is below and above nothing; it can only come from an edit, and the default is the one value
// that is sure to draw.
double clampDouble(double value, double lowest, double highest, double fallback) {
    if (std::isnan(value)) {
        return fallback;
    }
    return std::clamp(value, lowest, highest);
}

}  // namespace

void to_json(nlohmann::json& json, Config::GraphicsAPI value) { writeName(json, value, kGraphicsAPINames); }
void from_json(const nlohmann::json& json, Config::GraphicsAPI& value) { readName(json, value, kGraphicsAPINames); }
void to_json(nlohmann::json& json, Config::Resolution value) { writeName(json, value, kResolutionNames); }
void from_json(const nlohmann::json& json, Config::Resolution& value) { readName(json, value, kResolutionNames); }
void to_json(nlohmann::json& json, Config::Antialiasing value) { writeName(json, value, kAntialiasingNames); }
void from_json(const nlohmann::json& json, Config::Antialiasing& value) { readName(json, value, kAntialiasingNames); }
void to_json(nlohmann::json& json, Config::Filtering value) { writeName(json, value, kFilteringNames); }
void from_json(const nlohmann::json& json, Config::Filtering& value) { readName(json, value, kFilteringNames); }
void to_json(nlohmann::json& json, Config::AspectRatio value) { writeName(json, value, kAspectRatioNames); }
void from_json(const nlohmann::json& json, Config::AspectRatio& value) { readName(json, value, kAspectRatioNames); }
void to_json(nlohmann::json& json, Config::Upscale2D value) { writeName(json, value, kUpscale2DNames); }
void from_json(const nlohmann::json& json, Config::Upscale2D& value) { readName(json, value, kUpscale2DNames); }
void to_json(nlohmann::json& json, Config::RefreshRate value) { writeName(json, value, kRefreshRateNames); }
void from_json(const nlohmann::json& json, Config::RefreshRate& value) { readName(json, value, kRefreshRateNames); }
void to_json(nlohmann::json& json, Config::InternalColorFormat value) {
    writeName(json, value, kInternalColorFormatNames);
}
void from_json(const nlohmann::json& json, Config::InternalColorFormat& value) {
    readName(json, value, kInternalColorFormatNames);
}
void to_json(nlohmann::json& json, Config::HardwareResolve value) { writeName(json, value, kHardwareResolveNames); }
void from_json(const nlohmann::json& json, Config::HardwareResolve& value) {
    readName(json, value, kHardwareResolveNames);
}

void UserConfiguration::readJson(const nlohmann::json& object) {
    requireObject(object, "\"configuration\"");
    setDefaults();
    readKey(object, "graphicsAPI", graphicsAPI);
    readKey(object, "resolution", resolution);
    readKey(object, "displayBuffering", displayBuffering);
    readKey(object, "antialiasing", antialiasing);
    readKey(object, "resolutionMultiplier", resolutionMultiplier);
    readKey(object, "downsampleMultiplier", downsampleMultiplier);
    readKey(object, "filtering", filtering);
    readKey(object, "aspectRatio", aspectRatio);
    readKey(object, "aspectTarget", aspectTarget);
    readKey(object, "extAspectRatio", extAspectRatio);
    readKey(object, "extAspectTarget", extAspectTarget);
    readKey(object, "upscale2D", upscale2D);
    readKey(object, "threePointFiltering", threePointFiltering);
    readKey(object, "refreshRate", refreshRate);
    readKey(object, "refreshRateTarget", refreshRateTarget);
    readKey(object, "internalColorFormat", internalColorFormat);
    readKey(object, "hardwareResolve", hardwareResolve);
    readKey(object, "idleWorkActive", idleWorkActive);
    readKey(object, "developerMode", developerMode);
    readKey(object, "texturePacks", texturePacks);
    readKey(object, "textureDumpFolder", textureDumpFolder);
}

nlohmann::json UserConfiguration::writeJson() const {
    nlohmann::json object = nlohmann::json::object();
    object["graphicsAPI"] = graphicsAPI;
    object["resolution"] = resolution;
    object["displayBuffering"] = static_cast<std::uint32_t>(displayBuffering);
    object["antialiasing"] = antialiasing;
    object["resolutionMultiplier"] = resolutionMultiplier;
    object["downsampleMultiplier"] = downsampleMultiplier;
    object["filtering"] = filtering;
    object["aspectRatio"] = aspectRatio;
    object["aspectTarget"] = aspectTarget;
    object["extAspectRatio"] = extAspectRatio;
    object["extAspectTarget"] = extAspectTarget;
    object["upscale2D"] = upscale2D;
    object["threePointFiltering"] = threePointFiltering;
    object["refreshRate"] = refreshRate;
    object["refreshRateTarget"] = refreshRateTarget;
    object["internalColorFormat"] = internalColorFormat;
    object["hardwareResolve"] = hardwareResolve;
    object["idleWorkActive"] = idleWorkActive;
    object["developerMode"] = developerMode;
    if (!texturePacks.empty()) {
        object["texturePacks"] = texturePacks;
    }
    if (!textureDumpFolder.empty()) {
        object["textureDumpFolder"] = textureDumpFolder;
    }
    return object;
}

bool UserConfiguration::read(std::istream& stream) {
    try {
        const nlohmann::json document = parseBoundedJson(stream, kMaxDocumentBytes, kMaxDocumentDepth);
        requireObject(document, "the document");
        const auto configuration = document.find("configuration");
        if (configuration != document.end()) {
            readJson(*configuration);
        } else {
            setDefaults();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "JSON parsing error: %s\n", error.what());
        setDefaults();
        return false;
    }
    return !stream.bad();
}

bool UserConfiguration::write(std::ostream& stream) const {
    try {
        nlohmann::json document;
        document["configuration"] = writeJson();
        stream << document.dump(4) << '\n';
    } catch (const std::exception& error) {
        std::fprintf(stderr, "JSON writing error: %s\n", error.what());
        return false;
    }
    return !stream.bad();
}

void UserConfiguration::validate() {
    graphicsAPI = clampEnum(graphicsAPI, GraphicsAPI::Automatic);
    resolution = clampEnum(resolution, Resolution::Manual);
    displayBuffering = clampEnum(displayBuffering, DisplayBuffering::Triple);
    antialiasing = clampEnum(antialiasing, Antialiasing::MSAA8X);
    resolutionMultiplier = clampDouble(resolutionMultiplier, 0.0, kMaxResolutionMultiplier, 2.0);
    downsampleMultiplier = std::clamp(downsampleMultiplier, 1, kMaxDownsampleMultiplier);
    filtering = clampEnum(filtering, Filtering::AntiAliasedPixelScaling);
    aspectRatio = clampEnum(aspectRatio, AspectRatio::Manual);
    aspectTarget = clampDouble(aspectTarget, kMinAspectTarget, kMaxAspectTarget, kDefaultAspectTarget);
    extAspectRatio = clampEnum(extAspectRatio, AspectRatio::Manual);
    extAspectTarget = clampDouble(extAspectTarget, kMinAspectTarget, kMaxAspectTarget, kDefaultAspectTarget);
    upscale2D = clampEnum(upscale2D, Upscale2D::All);
    refreshRate = clampEnum(refreshRate, RefreshRate::Manual);
    refreshRateTarget = std::clamp(refreshRateTarget, kMinRefreshRateTarget, kMaxRefreshRateTarget);
    internalColorFormat = clampEnum(internalColorFormat, InternalColorFormat::Automatic);
    hardwareResolve = clampEnum(hardwareResolve, HardwareResolve::Automatic);
    if (graphicsAPI == GraphicsAPI::Metal) {
        graphicsAPI = GraphicsAPI::Automatic;
    }
}

}  // namespace Prism
