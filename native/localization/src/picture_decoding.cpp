// The decoder's functions stay private to this file, so that no other copy of them in the program
// meets these at link time; the file compiles alone, since the macros must precede the header.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "localization/localized_textures.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace velm::localization {

namespace picture_decoding {

struct PixelsFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

std::vector<std::uint8_t> read_picture_file(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxPictureFileBytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() ? std::vector<std::uint8_t>{} : bytes;
}

LocalizedTextureImage picture_for(const LocalizedTextureRecord& record, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> file = read_picture_file(path);
    if (file.empty())
        return {};
    int width = 0;
    int height = 0;
    int channels = 0;
    // Refuse before decoding a picture whose header names another size.
    if (stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels) == 0 ||
        width != static_cast<int>(record.width) || height != static_cast<int>(record.height)) {
        return {};
    }
    const std::unique_ptr<stbi_uc, PixelsFree> rgba(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4));
    if (!rgba || width != static_cast<int>(record.width) || height != static_cast<int>(record.height))
        return {};
    return localized_picture(record, {rgba.get(), std::size_t{record.width} * record.height * 4});
}

}  // namespace picture_decoding

std::vector<LocalizedTextureImage> native_localized_textures_load(const std::filesystem::path& language_folder) {
    std::vector<LocalizedTextureImage> images;
    for (const auto& record : localized_texture_tables().records) {
        images.push_back(picture_decoding::picture_for(record, language_folder / "textures" / record.file));
    }
    return images;
}

}  // namespace velm::localization
