#pragma once
// Which hair part a hair colour is for. Values are stored in catalog texts: keep them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pellavine {

enum class POSITION_CELL : int32_t { NONE = 0, LEFT = 1, RIGHT = 2 };

// "NONE", "LEFT", "RIGHT".
std::string_view PositionCellName(POSITION_CELL cell);
// Accepts the member names; nullopt for anything else.
std::optional<POSITION_CELL> PositionCellFromName(std::string_view name);
// Accepts 0 to 2; nullopt for anything else.
std::optional<POSITION_CELL> PositionCellFromInt(long long value);

}  // namespace pellavine
