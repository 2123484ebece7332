#include "sprite_script_list.h"

namespace stage_overlay_test {

std::vector<std::uint32_t> image_scripts_and(std::span<const std::uint32_t> image,
                                             std::initializer_list<std::uint32_t> run_only) {
    std::vector<std::uint32_t> scripts(image.begin(), image.end());
    scripts.insert(scripts.end(), run_only);
    return scripts;
}

}  // namespace stage_overlay_test
