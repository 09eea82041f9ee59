#include "game/app/screen_list.h"

#include "game/home/home_screen.h"

namespace pellavine {

void RegisterScreens(eng::Engine& engine) {
    RegisterHomeScreen(engine);
}

}  // namespace pellavine
