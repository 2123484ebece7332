#pragma once
// Connects the serial-interface emulation to the rest of the program: the cartridge image, the
// application's input devices, the EEPROM in the save medium and the OS emulation's events.

#include "runtime/runtime.h"

namespace runtime {

void install_si_pif_ops(const RuntimeConfiguration& config);

}  // namespace runtime
