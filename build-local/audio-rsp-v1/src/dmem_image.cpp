#include "audio_rsp/dmem.h"

namespace audio_rsp {
namespace {

alignas(16) std::uint8_t g_own_image[kDmemSize];
std::uint8_t* g_image = g_own_image;

}  // namespace

std::uint8_t* dmem_image() { return g_image; }

void bind_dmem_image(std::uint8_t* image) { g_image = image; }

}  // namespace audio_rsp
