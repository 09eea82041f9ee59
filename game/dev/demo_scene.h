#pragma once

namespace eng {
class Engine;
}

namespace pellavine {

// The engine demo: a few generated shapes, texts, a button that counts taps
// ("DemoButton", its text "DemoButton/Count"), a slider, an input field, a moving star and a
// recycling list of 1,000 rows. The executable shows it until the game's scenes exist; tests and
// benchmarks draw it headless.

constexpr int kDemoRowCount = 1000;

// Builds the demo under the engine's root (the engine needs a renderer for the pictures; without
// one, shapes draw as plain rectangles).
void BuildDemoScene(eng::Engine& engine);

}  // namespace pellavine
