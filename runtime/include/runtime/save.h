#pragma once
// The save medium of the running game, persisted in the program folder.

#include <cstdint>

namespace runtime {

void open_save_file(std::uint8_t* rdram);
void close_save_file();

}  // namespace runtime
