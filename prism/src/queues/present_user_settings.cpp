#include "prism/queues/present_user_settings.h"

namespace Prism {

// The configuration does not carry the refresh-rate target or the filtering yet: their defaults
// (the game's own rate, anti-aliased pixel scaling) hold until it does.
UserPresentSettings userPresentSettings(const UserConfiguration&) { return {}; }

}  // namespace Prism
