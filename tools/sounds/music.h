#pragma once
// The two background loops. Each buffer is exactly one loop long and continues seamlessly
// from its last sample into its first.

#include "tools/sounds/synth.h"

namespace snd {

Buffer RenderBgm();        // home and menus, about 33 s
Buffer RenderBattleBgm();  // battle screens, about 34 s

}  // namespace snd
