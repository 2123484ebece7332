#pragma once
// Connects the native presentation to the OS emulation at program start: the native wake posts,
// the native present and the delivery of posted messages it uses, and the hooks through which the
// Gfx Thread, the VI Thread and the event threads' start and shutdown reach it.

namespace app {

void install_native_presentation();
// The services and hooks back at their defaults (the native session's own slots are native hooks).
void uninstall_native_presentation();

}  // namespace app
