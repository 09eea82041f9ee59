#pragma once
// Every screen and popup the game has, registered on an engine when its main scene is built.
// A new screen adds its one line to RegisterScreens.
namespace eng {
class Engine;
}  // namespace eng

namespace pellavine {

void RegisterScreens(eng::Engine& engine);

}  // namespace pellavine
