// ladder_bake --data DIR [--out DIR] [--report FILE]: the ladder's per-step pictures (see
// ladder_bake.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "ladder_bake.h"

// Reads the flag pairs into Options and hands them to Run, whose result becomes the exit status. A
// flag that is unknown or has no value after it, or a missing --data, ends with status 2 before
// Run is called.
int main(int argc, char** argv) {
    pellavine::ladder_bake::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--data" || a == "--out" || a == "--report") && i + 1 < argc) {
            (a == "--data" ? o.dataDir : a == "--out" ? o.outDir : o.report) = argv[++i];
        } else {
            std::fprintf(stderr, "usage: ladder_bake --data DIR [--out DIR] [--report FILE]\n");
            return 2;
        }
    }
    if (o.dataDir.empty()) {
        std::fprintf(stderr, "ladder_bake: --data DIR is required\n");
        return 2;
    }
    return pellavine::ladder_bake::Run(o);
}
