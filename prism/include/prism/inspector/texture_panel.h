#pragma once
// Wherever the debugger shows a texture: its hash, a button to copy it, a button to replace the
// texture with an image of the loaded pack, and the replacement's path and its two editable
// properties when the pack already replaces it. The panel edits the pack's database through the
// texture cache and keeps nothing itself.

#include <cstdint>
#include <filesystem>
#include <string>

namespace Prism {

class TextureCache;

class TexturePanel {
public:
    static constexpr const char* kReplaceDirectoryOnly = "Replace directory only";
    static constexpr const char* kReplaceOutdated = "Replace outdated";
    static constexpr const char* kReplaceError = "Replace error";

    explicit TexturePanel(TextureCache& textureCache) : textureCache_(textureCache) {}

    // Into the current ImGui window; a new replacement gets `defaultShift` (0 None, 1 Half, 2 Auto).
    void drawTexture(std::uint64_t hash, int defaultShift);

    // "%016llx": all sixteen digits, leading zeros included.
    static std::string hashText(std::uint64_t hash);
    // The chosen file relative to the pack folder, both made canonical as far as they exist; empty
    // when it does not lie inside the folder (another drive, or a path climbing out of it), which
    // the database must not reference.
    static std::filesystem::path packRelativePath(const std::filesystem::path& chosen,
                                                  const std::filesystem::path& packDirectory);

private:
    void replace(std::uint64_t hash, int defaultShift);

    TextureCache& textureCache_;
};

}  // namespace Prism
