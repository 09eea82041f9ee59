/*
 * Simulates the start-up check of the services platform and the push registration, both answered
 * through Later. The check's outcome comes from the simulation settings, while the token comes
 * from the preference store, where it is created on first use. The session timeout is one
 * process-wide number that is stored and read back here.
 */
#include "platform/sdk/services_platform.h"

#include <random>

#include "platform/preference_store.h"
#include "platform/sdk/sim.h"

namespace plat::sdk {

namespace {
int g_sessionMinutes = 30;
constexpr const char* kTokenKey = "sim_push_token";
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void ServicesPlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Read at the call, so a settings change during the delay does not alter this answer.
    const bool ok = SimSettings::Current().dependenciesAvailable;
    Later(0.05, [done = std::move(done), ok] {
        if (done) done(ok ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
    });
}

void ServicesPlatform::SetSessionTimeoutMinutes(int minutes) {
    g_sessionMinutes = minutes;
}

int ServicesPlatform::SessionTimeoutMinutes() {
    return g_sessionMinutes;
}

// Without a store the fixed text is returned and nothing is saved. Otherwise an empty or absent
// entry is filled with 32 random hex digits, and later calls return those same digits.
std::string Messaging::Token() {
    if (!PreferenceStore::HasDefault()) return "sim-token";
    PreferenceStore& store = PreferenceStore::Default();
    std::string token = store.GetString(kTokenKey, "");
    if (token.empty()) {
        std::random_device rd;
        std::mt19937_64 gen(rd());
        static const char* hex = "0123456789abcdef";
        for (int i = 0; i < 32; ++i) token += hex[gen() % 16];
        store.SetString(kTokenKey, token);
    }
    return token;
}

void Messaging::Subscribe(std::function<void(const std::string&)> onToken,
                          std::function<void(const std::string&)> /*onMessage*/) {
    // The token is looked up, and made if need be, when the answer falls due, not at the call.
    Later(0.2, [onToken = std::move(onToken)] {
        if (onToken) onToken(Token());
    });
}

}  // namespace plat::sdk
