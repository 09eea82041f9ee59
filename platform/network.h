#pragma once
// Network reachability as the phone would report it. Reachable when a network interface other
// than loopback is up (in a browser: when the browser says it is online). The answer is cached for
// a second so asking every frame costs nothing.
//
//   if (plat::Network::IsReachable()) ...
//   plat::Network::ForceOffline(true);        // --offline, and tests
//   plat::Network::SetOverride(true|false);   // tests: answer this, whatever the machine has
namespace plat {

class Network {
  public:
    static bool IsReachable();
    static void ForceOffline(bool offline);
    // Tests decide the answer; ClearOverride returns to the real check.
    static void SetOverride(bool reachable);
    static void ClearOverride();
    // The real check, uncached: a non-loopback interface is up and running.
    static bool ProbeInterfaces();
};

}  // namespace plat
