// Stand-in until autosave exists: nothing saves by itself yet, so neither call has an effect.
#include "app/autosave.h"

namespace app {

void autosave_set_enabled(bool) {}
void autosave_reset() {}

}  // namespace app
