#include "sdl_test_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace app_test {

SdlSession::SdlSession(Uint32 subsystems) {
    environment_.set("SDL_VIDEODRIVER", "dummy");
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        environment_.set("SDL_AUDIODRIVER", "dummy");
    }
    if (SDL_Init(subsystems) != 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
    }
}

SdlSession::~SdlSession() { SDL_Quit(); }

VirtualPad::VirtualPad(std::uint16_t product) : product_(product) { plug_in(); }

VirtualPad::~VirtualPad() { unplug(); }

void VirtualPad::plug_in() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x1209;
    desc.product_id = product_;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    instance_ = SDL_JoystickGetDeviceInstanceID(index);
    // Opened here so that its values can be set; SDL counts the shell's own open separately.
    joystick_ = SDL_JoystickOpen(index);
}

void VirtualPad::unplug() {
    if (joystick_ == nullptr) {
        return;
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
            SDL_JoystickDetachVirtual(i);
        }
    }
    SDL_PumpEvents();
}

void VirtualPad::press(SDL_GameControllerButton button, bool down) {
    set(button, down);
    SDL_JoystickUpdate();
}

void VirtualPad::set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::move(SDL_GameControllerAxis axis, Sint16 value) {
    set_axis(axis, value);
    SDL_JoystickUpdate();
}

void VirtualPad::set_axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

}  // namespace app_test
