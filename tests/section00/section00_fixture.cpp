#include "section00_fixture.h"

#include "game/section00/addresses.h"
#include "runtime/os_calls.h"

namespace section00_test {

using namespace game::section00;

void Section00Test::prepare_rom_dma(const test_support::Cartridge& cartridge) {
    cartridge.install();
    mem.set_u32(kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
    call(message_queue_create_runtime, {kRomDmaReplyQueue, kRomDmaReplyBuffer, 1});
}

}  // namespace section00_test
