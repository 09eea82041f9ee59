/*
 * Feeds the shared counter with the player's money, and reports failure when no data manager
 * exists.
 */
#include "game/progression/money_ui_controller.h"

#include "game/data/data_base_manager.h"

namespace pellavine {

bool MoneyUIController::StoredValue(int& value) const {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return false;
    value = db->GetMoney();
    return true;
}

}  // namespace pellavine
