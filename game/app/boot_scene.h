#pragma once
// The game's two scenes: the tiny first scene (index 0) that hands over to the main scene
// (index 1), which runs the whole game.
//
//   RegisterGameScenes(engine);
//   engine.LoadScene(kFirstSceneIndex);
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace eng {
class Engine;
}

namespace pellavine {

inline constexpr int kFirstSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;

// The first scene's only component: two frames after it starts it loads the main scene
// asynchronously and checks once a frame until the load is done.
class LoadingScene : public eng::Component {
  public:
    void Start() override;

  private:
    eng::Routine LoadMain();
};

void BuildFirstScene(eng::Engine& engine);
void RegisterGameScenes(eng::Engine& engine);

}  // namespace pellavine
