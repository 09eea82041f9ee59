// wardrobe_check --catalog data_default.json --rig doll.json --data DIR [--report FILE]
#include <cstring>
#include <iostream>
#include <string>

#include "tools/wardrobe_check/wardrobe_check.h"

// Reads options strictly in pairs, a repeated one replacing the earlier value. Exit code 2 means a
// wrong command line; otherwise the code is Run's, 0 for agreement and 1 for failure.
int main(int argc, char** argv) {
    std::string catalog, rig, data, report;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "wardrobe_check: " << a << " needs a value\n";
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--catalog") {
            catalog = v;
        } else if (a == "--rig") {
            rig = v;
        } else if (a == "--data") {
            data = v;
        } else if (a == "--report") {
            report = v;
        } else {
            std::cerr << "wardrobe_check: unknown option " << a << "\n";
            return 2;
        }
    }
    // The report is optional. An option given as an empty string counts as missing.
    if (catalog.empty() || rig.empty() || data.empty()) {
        std::cerr << "usage: wardrobe_check --catalog FILE --rig FILE --data DIR [--report FILE]\n";
        return 2;
    }
    return wardrobe::Run(catalog, rig, data, report, std::cerr);
}
