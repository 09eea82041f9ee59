#pragma once
// The privacy-consent service: it knows whether a consent form is required, shows it (the
// game draws the form through the presenter it installs), and says whether ads may be
// requested. The answer is kept in the preference store, so a player who answered once is not
// asked again. SimSettings::consent decides what the simulated service reports.
//
//   plat::sdk::Consent::RequestInfoUpdate([](const std::string& error) { ... });
//   plat::sdk::Consent::LoadAndShowFormIfRequired([](const std::string& error) { ... });
//   if (plat::sdk::Consent::CanRequestAds()) ...
#include <functional>
#include <string>

namespace plat::sdk {

class Consent {
  public:
    using Done = std::function<void(const std::string& error)>;  // empty error: fine
    // Shows the form; `answer(true)` accepts, `answer(false)` declines.
    using FormPresenter = std::function<void(std::function<void(bool accepted)> answer)>;
    static constexpr const char* kStatusKey = "sim_consent_status";  // 0 none, 1 yes, 2 no

    static void RequestInfoUpdate(Done done);
    static bool FormRequired();
    // The form when one is required; `dismissed` when the player answered (or at once).
    static void LoadAndShowFormIfRequired(Done dismissed);
    static bool CanRequestAds();
    static void SetFormPresenter(FormPresenter presenter);
};

}  // namespace plat::sdk
