/*
 * Answers whether the machine is online from three layers of file-level state: a forced offline
 * flag wins, then a test override, then the last interface probe.
 */
#include "platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <optional>

#include "platform/web.h"

namespace plat {
namespace {
bool g_forceOffline = false;
std::optional<bool> g_override;
std::optional<bool> g_cached;
std::chrono::steady_clock::time_point g_checkedAt;
constexpr auto kRecheck = std::chrono::seconds(1);
}  // namespace

bool Network::ProbeInterfaces() {
    // A page sees no interfaces; the browser knows whether it is online.
    if constexpr (web::kWebBuild) return web::Online();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // An interface without an address does not count, and ifa_addr may be null.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && a->ifa_addr)
            up = true;
    }
    freeifaddrs(list);
    return up;
}

bool Network::IsReachable() {
    if (g_forceOffline) return false;
    if (g_override) return *g_override;
    auto now = std::chrono::steady_clock::now();
    // A probe at 0.0 s still answers at 0.9 s; a call at 1.0 s probes again.
    if (!g_cached || now - g_checkedAt >= kRecheck) {
        g_cached = ProbeInterfaces();
        g_checkedAt = now;
    }
    return *g_cached;
}

void Network::ForceOffline(bool offline) {
    g_forceOffline = offline;
}
void Network::SetOverride(bool reachable) {
    g_override = reachable;
}
void Network::ClearOverride() {
    g_override.reset();
    // Dropping the cached answer makes the next unforced query probe at once; ForceOffline stays
    // in effect.
    g_cached.reset();
}

}  // namespace plat
