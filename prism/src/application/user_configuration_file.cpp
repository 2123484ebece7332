#include "prism/application/user_configuration_file.h"

#include "platform/files.h"
#include "prism/wide_text.h"

#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <system_error>

namespace Prism {

namespace {
std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}
}  // namespace

UserConfigurationLoad loadUserConfiguration(const ApplicationPaths& paths, UserConfiguration& configuration) {
    configuration.setDefaults();
    if (paths.isEmpty()) {
        return UserConfigurationLoad::Unavailable;
    }
    std::error_code error;
    // A path that cannot even be looked at is missing as far as this read goes; the save that
    // follows reports whether anything can be written there.
    if (!std::filesystem::exists(paths.userConfigPath, error)) {
        return saveUserConfiguration(paths, configuration) ? UserConfigurationLoad::Created
                                                           : UserConfigurationLoad::Unavailable;
    }
    std::ifstream file(paths.userConfigPath, std::ios::binary);
    bool read = false;
    if (std::filesystem::is_regular_file(paths.userConfigPath, error) && file.is_open()) {
        read = configuration.read(file);
        configuration.validate();
    } else {
        std::fprintf(stderr, "JSON parsing error: %s is not a readable file\n",
                     utf8FromPath(paths.userConfigPath).c_str());
    }
    if (read) {
        return UserConfigurationLoad::Read;
    }
    configuration.setDefaults();
    std::filesystem::copy_file(paths.userConfigPath, withSuffix(paths.userConfigPath, ".invalid"),
                               std::filesystem::copy_options::overwrite_existing, error);
    return UserConfigurationLoad::Invalid;
}

bool saveUserConfiguration(const ApplicationPaths& paths, const UserConfiguration& configuration) {
    if (paths.isEmpty()) {
        return false;
    }
    try {
        if (!createDirectoryIfMissing(paths.dataPath)) {
            return false;
        }
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
    std::ostringstream text;
    if (!configuration.write(text)) {
        return false;
    }
    const std::string bytes = text.str();
    return static_cast<bool>(
        platform::write_file_durably(paths.userConfigPath, std::as_bytes(std::span{bytes.data(), bytes.size()})));
}

}  // namespace Prism
