#pragma once
// The test driver: plays a headless application frame by frame, the way a tester would.
//
//   eng::AppConfig cfg;  cfg.headless = true;
//   eng::Application app(cfg);  app.Init();
//   BuildMyScene(app.GetEngine());
//   eng::Driver d(app);
//   d.Step(2);
//   d.Tap("Demo/DemoButton");            // pointer down + up at its centre, then one frame
//   EXPECT_EQ(d.Text("Demo/DemoButton/Count"), "1");
//   d.Advance(1.5);                       // 90 frames of 1/60 s
//   d.Screenshot("shot.png");
//
// Paths name objects from the top of the scene ("HomeScreen/BattleBtn"). Time moves only through
// Step and Advance: the application must use its manual clock (headless runs always do).
#include <optional>
#include <string>

#include "engine/app/application.h"
#include "engine/core/math.h"
#include "engine/testing/automation.h"

namespace eng {

class SceneObject;

class Driver : public AutomationTarget {
  public:
    explicit Driver(Application& app);

    Engine& GetEngine() { return app_.GetEngine(); }
    Application& App() { return app_; }

    void Step(int frames = 1);
    void Advance(double seconds);  // whole frames of the fixed step, rounded up

    SceneObject* Find(const std::string& path) const;
    // Where the object shows on screen: the centre of its (first) drawn graphic, in logical UI
    // pixels (y up, origin at the centre); nullopt when nothing of it is drawn.
    std::optional<Vec2> ScreenCenter(const SceneObject& obj);
    // Taps the object's centre through the input queue and runs one frame.
    bool Tap(const std::string& path);
    // Text shown by the object, or by its first text descendant; nullopt without one.
    std::optional<std::string> Text(const std::string& path) const;
    bool Active(const std::string& path) const;  // false for a path that matches nothing
    std::optional<Color> ColorOf(const std::string& path) const;
    bool Screenshot(const std::string& file);

    // --- AutomationTarget ---
    bool Exists(const std::string& path) override { return Find(path) != nullptr; }
    bool Tap(const std::string& path, std::string& error) override;
    std::optional<std::string> ReadText(const std::string& path, std::string& error) override;
    std::optional<bool> IsActive(const std::string& path, std::string& error) override;
    nlohmann::json Describe(const std::string& path) override;
    void StepFrames(int frames) override { Step(frames); }
    void AdvanceSeconds(double seconds) override { Advance(seconds); }
    int64_t FrameCount() const override;
    bool Screenshot(const std::string& file, std::string& error) override;
    nlohmann::json Tree() override;

  private:
    Application& app_;
};

}  // namespace eng
