#pragma once
// How the simulated phone services answer, and the one place their answers are delivered.
//
// The game talks to remote configuration, analytics, push messaging, ads and consent through
// the small interfaces beside this file. On a phone each would be a vendor SDK; here they are
// simulated so every path can be played: the answers come later (a latency in real seconds),
// on the main thread, at the start of a frame, exactly as an SDK's completion would.
//
//   plat::sdk::SimSettings::Current().ads = plat::sdk::AdFill::NoFill;   // --ads nofill
//   plat::sdk::Later(0.3, [] { ... });                                  // next frame after 0.3 s
//
// Settings come from the command line (--ads, --remote-config, --consent) and from the
// "simulation" object of the remote-configuration file; the command line wins.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat::sdk {

enum class AdFill {
    Fill,    // every load succeeds quickly and every show opens
    NoFill,  // loads fail with "No fill"
    Fail,    // loads succeed but every show fails
    Slow,    // loads succeed after kSlowLoad seconds
};
std::optional<AdFill> ParseAdFill(std::string_view text);
const char* AdFillName(AdFill f);

enum class ConsentMode {
    NotRequired,  // no form; ads may be requested
    Required,     // the form is shown until the player answers it once
    Error,        // the consent information cannot be updated
};
std::optional<ConsentMode> ParseConsentMode(std::string_view text);

struct SimSettings {
    static constexpr double kSlowLoad = 6.0;

    AdFill ads = AdFill::Fill;
    bool adsGiven = false;  // set on the command line: the file does not override it
    ConsentMode consent = ConsentMode::NotRequired;
    bool consentGiven = false;
    std::string remoteConfigFile;  // empty: remote_config.json in the writable folder
    double fetchLatency = 0.4;     // real seconds a fetch or an activation takes
    bool fetchFails = false;       // every fetch reports a failure (the last values stay)
    double adLatency = 0.3;        // real seconds an ad load takes (Slow: kSlowLoad)
    bool dependenciesAvailable = true;

    static SimSettings& Current();
    // Back to the defaults (tests).
    static void Reset();
};

// Runs `fn` at the start of the first frame at least `seconds` of real time from now. Work
// queued in one engine run never reaches the next one.
void Later(double seconds, std::function<void()> fn);
// How many deliveries are waiting (tests).
size_t PendingCount();

}  // namespace plat::sdk
