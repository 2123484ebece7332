#pragma once
// The end of each object's iteration of the object update: the records of the object learn what
// its run left (native pass) or settle and end (game's own pass).

#include <cstdint>

namespace velm::native_preview {

void native_preview_object_iteration_end(std::uint8_t* rdram);

}  // namespace velm::native_preview
