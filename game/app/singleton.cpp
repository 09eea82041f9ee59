/*
 * Turns a type_info into a readable name, falling back to the raw name when demangling fails.
 */
#include "game/app/singleton.h"

namespace pellavine {

std::string TypeNameOf(const std::type_info& type, bool bare) {
    int status = 0;
    // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = (status == 0 && dem) ? dem.get() : type.name();
    if (bare) {
        auto pos = name.rfind("::");
        return pos == std::string::npos ? name : name.substr(pos + 2);
    }
    // "a::b::Home" becomes "a.b.Home" here, and "Home" when bare.
    for (size_t p = name.find("::"); p != std::string::npos; p = name.find("::", p)) name.replace(p, 2, ".");
    return name;
}

}  // namespace pellavine
