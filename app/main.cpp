// Entry point of the game. Command-line handling lives in game/app/launcher.
#include "game/app/launcher.h"

using namespace pellavine;

int main(int argc, char** argv) {
    return pellavine::RunLauncher(argc, argv);
}
