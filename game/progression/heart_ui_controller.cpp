/*
 * Feeds the shared counter with the player's hearts, and reports failure when no data manager
 * exists.
 */
#include "game/progression/heart_ui_controller.h"

#include "game/data/data_base_manager.h"

namespace pellavine {

bool HeartUIController::StoredValue(int& value) const {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return false;
    value = db->GetUserHeart();
    return true;
}

}  // namespace pellavine
