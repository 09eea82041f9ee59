// json_compact IN OUT: the JSON file IN written to OUT without the indentation and line breaks
// between its values (the shipped copy of a data file; the doll rig loses a third of its bytes).
// Members keep their order and every value its meaning; IN that is not JSON fails the build,
// naming the file, instead of shipping.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: json_compact IN OUT\n";
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::cerr << "json_compact: cannot read " << in << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        std::cerr << "json_compact: " << in << " is not JSON\n";
        return 1;
    }
    const std::string tmp = out + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << doc.dump() << "\n";
        if (!o) {
            std::cerr << "json_compact: cannot write " << out << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::cerr << "json_compact: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
