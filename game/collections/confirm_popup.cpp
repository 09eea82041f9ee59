/*
 * Carries out or cancels the deletion of one archive entry: Show(id) stores the id, and Yes uses
 * it once before closing.
 */
#include "game/collections/confirm_popup.h"

#include "engine/core/scene_object.h"
#include "game/collections/archives_screen.h"
#include "game/data/data_base_manager.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

void ConfirmPopup::Show(int id) {
    deleteId = id;
    BasePopupController::Show();
}

void ConfirmPopup::OnClickYesBtn() {
    if (IsScaling()) return;
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (ui && db && deleteId > 0) {
        ui->DeleteArchiveFile(deleteId);
        db->SetDeleteArchivesId(deleteId);
        // The worn entry is gone, so its stored outfit is cleared and -1 marks that none is
        // chosen.
        if (db->GetChoosedOutfitId() == deleteId) {
            db->SetItemCharacter("");
            db->SetChoosedOutfitId(-1);
        }
        if (auto* archives = ui->SlotAs<ArchivesScreen>(UIKind::ArchivesScreen))
            archives->ReloadData();
    }
    // -1 fails the test above, so a second Yes deletes nothing.
    deleteId = -1;
    ClosePopup(nullptr);
}

void ConfirmPopup::OnClickNoBtn() {
    if (IsScaling()) return;
    ClosePopup(nullptr);
}

}  // namespace pellavine
