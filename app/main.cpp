// Entry point of the game. Command-line handling lives in game/app/launcher.
#include "game/app/launcher.h"

int main(int argc, char** argv) { return pellavine::RunLauncher(argc, argv); }
