#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/decode_cache.h"
#include "engine/render/draw_system.h"

int main(int argc, char** argv) {
#ifdef PV_TEST_PLAYS_THE_GAME
    // Programs that start the game many times: a frame draws only when a test asks for a
    // picture, and each picture file is decoded once per process.
    eng::DrawSystem::defaultDrawEachFrame = false;
    eng::image::SetDecodeCache(true);
#endif
    // Tests never open a window or an audio device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Nor touch the player's own folder: anything that asks for the writable folder without a
    // test's own gets a throwaway one, removed at the end.
    std::string scratch;
    if (!std::getenv("PELLAVINE_DATA_DIR")) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "pellavine_tests_XXXXXX").string();
        if (mkdtemp(tmpl.data())) {
            scratch = tmpl;
            setenv("PELLAVINE_DATA_DIR", scratch.c_str(), 1);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return rc;
}
