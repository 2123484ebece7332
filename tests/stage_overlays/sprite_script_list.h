#pragma once
// A stage run's sprite scripts as its section's rows of the game image lay them out: the scripts
// the image plants (the list tests/sectionNN/image_scripts.h holds for both), then
// those of the kinds only the run brings in.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace stage_overlay_test {

std::vector<std::uint32_t> image_scripts_and(std::span<const std::uint32_t> image,
                                             std::initializer_list<std::uint32_t> run_only);

}  // namespace stage_overlay_test
