/*
 * Pins the order in which the reachability answer is chosen: forced offline first, then a test's
 * override, then the interface probe. The switches are static and outlive a test, so they have to
 * be put back.
 */
#include "platform/network.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkTest, OverrideAndOfflineDecideTheAnswer) {
    plat::Network::SetOverride(true);
    EXPECT_TRUE(plat::Network::IsReachable());
    plat::Network::SetOverride(false);
    EXPECT_FALSE(plat::Network::IsReachable());

    // --offline wins over everything, including a test's override.
    plat::Network::SetOverride(true);
    plat::Network::ForceOffline(true);
    EXPECT_FALSE(plat::Network::IsReachable());
    plat::Network::ForceOffline(false);
    EXPECT_TRUE(plat::Network::IsReachable());
    plat::Network::ClearOverride();
}

TEST(NetworkTest, RealAnswerMatchesTheInterfaceProbe) {
    plat::Network::ClearOverride();
    EXPECT_EQ(plat::Network::IsReachable(), plat::Network::ProbeInterfaces());
}

}  // namespace
