#pragma once

namespace pellavine {

// What the screen manager asks of the first loading screen. The start-up builds that screen;
// the manager only shows it on its first frame and passes on the services' call to end it.
class FirstLoading {
  public:
    virtual ~FirstLoading() = default;
    virtual void Show() = 0;
    // Ends the loading; with `waitMinTime`, not before it has shown its minimum time.
    virtual void EndFirstLoading(bool waitMinTime) = 0;
};

}  // namespace pellavine
