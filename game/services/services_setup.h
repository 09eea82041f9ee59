#pragma once
// Creates the services of the game (each on its own object that survives scene loads) unless
// they are there already: analytics and remote configuration, the attribution sink, mediation
// with its formats, the collapsible banner, the app-open ad, consent, the ad gate and the
// connectivity check.
namespace eng {
class Engine;
}

namespace QuenfoldSDK {

void BuildServices(eng::Engine& engine);

}  // namespace QuenfoldSDK
