// Writes the road's game image to a file, so that the program built for it (VELM_SYNTHETIC_CARTRIDGE)
// can be started and tried by hand as the road test starts it; the program takes the image beside
// its executable:
//   build/tests/road/write_road_image build/app/tibbelo3.z64 && build/app/velmarch3
#include "synthetic_microcode.h"
#include "test_support/game_image.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <image file>\n", argv[0]);
        return 2;
    }
    try {
        test_support::GameImage image{audio_rsp_test::microcode_data()};
        image.write(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
