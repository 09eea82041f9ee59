/*
 * Converts hair part values to and from names and integers, giving nullopt for unknown input and
 * "NONE" for a cell outside the enum.
 */
#include "game/doll/position_cell.h"

namespace pellavine {

std::string_view PositionCellName(POSITION_CELL cell) {
    switch (cell) {
        case POSITION_CELL::LEFT:
            return "LEFT";
        case POSITION_CELL::RIGHT:
            return "RIGHT";
        case POSITION_CELL::NONE:
            break;
    }
    return "NONE";
}

std::optional<POSITION_CELL> PositionCellFromName(std::string_view name) {
    if (name == "NONE") return POSITION_CELL::NONE;
    if (name == "LEFT") return POSITION_CELL::LEFT;
    if (name == "RIGHT") return POSITION_CELL::RIGHT;
    return std::nullopt;
}

std::optional<POSITION_CELL> PositionCellFromInt(long long value) {
    // Checked at full width before the cast, since 4294967297 cut to 32 bits would become 1, LEFT.
    if (value < 0 || value > 2) return std::nullopt;
    return static_cast<POSITION_CELL>(value);
}

}  // namespace pellavine
