// Saves are not persisted yet: the game starts with a blank save medium every time.
#include "runtime/save.h"

namespace runtime {

void open_save_file(std::uint8_t*) {}
void close_save_file() {}

}  // namespace runtime
