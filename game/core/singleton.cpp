#include "game/core/singleton.h"

namespace pellavine {

std::string TypeNameOf(const std::type_info& type, bool bare) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> dem(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && dem) ? dem.get() : type.name();
    // The game's own namespace is left out: object names stay those of the game's types.
    if (name.rfind("pellavine::", 0) == 0) name.erase(0, 11);
    if (bare) {
        auto pos = name.rfind("::");
        return pos == std::string::npos ? name : name.substr(pos + 2);
    }
    // Built afresh rather than replaced in place (GCC 12 warns falsely about the in-place form).
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

}  // namespace pellavine
