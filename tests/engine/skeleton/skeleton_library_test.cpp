// Skeleton files are loaded once and shared; data kept under a key is never replaced.
#include "engine/skeleton/skeleton_library.h"

#include <gtest/gtest.h>

#include "engine/skeleton/skeleton_fixture.h"

namespace {

TEST(SkeletonLibrary, LoadsOnceRemembersFailuresAndNeverReplacesKeptData) {
    eng::SkeletonLibrary lib;
    const std::string rig = std::string(PV_SOURCE_DIR) + "/assets/doll/doll.json";
    const eng::SkeletonData* a = lib.Get(rig);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(lib.Get(rig), a);
    EXPECT_EQ(lib.Get("/nonexistent/rig.json"), nullptr);
    EXPECT_EQ(lib.Get("/nonexistent/rig.json"), nullptr);

    const eng::SkeletonData* kept = lib.Put("fixture", skeleton_test::LoadFixture());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(lib.Put("fixture", skeleton_test::LoadFixture()), kept);
    EXPECT_EQ(lib.Get("fixture"), kept);
}

}  // namespace
