#pragma once
// The opponent's doll of a battle: the player's rig with an outfit of its own, spawned into the
// free-asset layer by UIManager::SpawnOpponent (which dresses it at random and parks it beside
// the stage until the scoring display brings it in).
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace pellavine {

eng::SceneObject* BuildOpponentDoll(eng::SceneObject& parent);
void RegisterOpponentDoll(eng::Engine& engine);

}  // namespace pellavine
