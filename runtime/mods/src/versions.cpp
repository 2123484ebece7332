#include "runtime/mods/versions.h"

#include <tuple>

namespace runtime::mods {

std::string version_numbers_text(const Version& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

std::string version_text(const Version& version) { return version_numbers_text(version) + version.suffix; }

int compare_versions(const Version& a, const Version& b) {
    const auto left = std::tie(a.major, a.minor, a.patch);
    const auto right = std::tie(b.major, b.minor, b.patch);
    return left < right ? -1 : (right < left ? 1 : 0);
}

}  // namespace runtime::mods
