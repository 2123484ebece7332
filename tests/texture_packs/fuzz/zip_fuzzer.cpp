// libFuzzer target for one texture-pack reader. Run by CI on its corpus (velm_add_fuzzer); see FUZZING.md.
#include "pack_fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    packs_fuzz::readZip(data, size);
    return 0;
}
