#pragma once

namespace pellavine {

// Parses the command line and runs the game (or a tool mode). Returns the process exit code.
int RunLauncher(int argc, char** argv);

}  // namespace pellavine
