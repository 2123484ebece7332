// libFuzzer target for the BPS patch applier. Run by CI on its corpus (velm_add_fuzzer); see
// tests/mods/FUZZING.md.
#include "mod_input_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mods_test::read_bps_fuzz_input({data, size});
    return 0;
}
