#include "runtime/si_pif_ops.h"

#include "hardware_runtime/events.h"
#include "osemu/callbacks.h"
#include "osemu/controllers.h"
#include "osemu/pif.h"
#include "runtime/save.h"

namespace runtime {

namespace {

constexpr std::uint32_t kEepromBlockBytes = 8;

// Raw joybus EEPROM traffic serves only the 16-Kbit EEPROM the game was made for.
bool eeprom_blocks_available() { return get_save_type() == SaveType::Eep16k; }

}  // namespace

void install_si_pif_ops(const RuntimeConfiguration& config) {
    const osemu::InputCallbacks input = config.input;
    osemu::SiPifOps ops;
    ops.cartridge = [] { return get_rom(); };
    ops.read_controller = [input](int channel) {
        osemu::PifController pad;
        if (!input.device_info || osemu::device_kind(input.device_info(channel)) != osemu::kDeviceController) {
            return pad;
        }
        if (input.poll) {
            input.poll();
        }
        std::uint16_t buttons = 0;
        float x = 0.0f;
        float y = 0.0f;
        if (input.get_input && input.get_input(channel, &buttons, &x, &y)) {
            const osemu::StickPosition stick = osemu::map_stick(x, y);
            pad = {true, buttons, stick.x, stick.y};
        }
        return pad;
    };
    ops.read_eeprom_block = [](std::uint8_t block, std::uint8_t* out) {
        return eeprom_blocks_available() && read_save_bytes(out, block * kEepromBlockBytes, kEepromBlockBytes);
    };
    ops.write_eeprom_block = [](std::uint8_t block, const std::uint8_t* in) {
        return eeprom_blocks_available() && write_bytes_to_save(in, block * kEepromBlockBytes, kEepromBlockBytes);
    };
    ops.post_si_done = osemu::post_si_done;
    ops.submit_raw_rdp = osemu::submit_raw_rdp;
    osemu::set_si_pif_ops(std::move(ops));
}

}  // namespace runtime
