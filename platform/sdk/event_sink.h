#pragma once
// Where analytics and attribution events leave the game: one JSON text a line, appended to a
// file a tester can read. A real build would hand each event to the vendor's SDK instead.
//
//   if (!plat::sdk::EventSink::Append(path, R"({"event":"finish_head"})")) ...
#include <string>

namespace plat::sdk {

class EventSink {
  public:
    static bool Append(const std::string& path, const std::string& jsonLine);
};

}  // namespace plat::sdk
