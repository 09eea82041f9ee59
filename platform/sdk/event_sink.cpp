#include "platform/sdk/event_sink.h"

#include <fstream>

namespace plat::sdk {

bool EventSink::Append(const std::string& path, const std::string& jsonLine) {
    std::ofstream out(path, std::ios::app);
    if (out) out << jsonLine << '\n';
    return static_cast<bool>(out);
}

}  // namespace plat::sdk
