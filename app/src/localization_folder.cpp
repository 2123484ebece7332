#include "app/program_entry.h"

#include <SDL2/SDL.h>

namespace app {

namespace {
std::filesystem::path assets_below(const std::filesystem::path& base) { return base / "assets" / "localization"; }
}  // namespace

std::filesystem::path localization_folder(const std::filesystem::path& program_folder) {
    const auto beside_program = assets_below(program_folder);
    std::error_code ec;
    // A folder that cannot be looked into counts as missing the file: the base path is tried.
    if (std::filesystem::exists(beside_program / "languages.json", ec)) {
        return beside_program;
    }
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return beside_program;
    }
    const auto from_base = assets_below(std::filesystem::path(reinterpret_cast<const char8_t*>(base)));
    SDL_free(base);
    return from_base;
}

}  // namespace app
