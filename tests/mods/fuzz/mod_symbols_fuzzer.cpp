// libFuzzer target for the mod symbol reader. Run by CI on its corpus (velm_add_fuzzer); see
// tests/mods/FUZZING.md.
#include "mod_symbols_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mods_test::read_fuzz_input({data, size});
    return 0;
}
