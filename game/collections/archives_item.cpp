/*
 * Drives one cell of the saved-look list, from loading its thumbnail to passing button presses on
 * to the managers. Init stores the id and shows or hides the cell, and Showing reports that active
 * state to the row. The wear and edit handlers use the stored id to fetch the outfit string and
 * give it to the UI manager around a change of screen, so Init has to run first.
 */
#include "game/collections/archives_item.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

ArchivesItem::~ArchivesItem() = default;

bool ArchivesItem::Showing() const {
    return Owner() && Owner()->ActiveSelf();
}

void ArchivesItem::Init(int id) {
    myId = id;
    UIManager* ui = UIManager::Instance();
    myPath = ui ? ui->GetThumbnailPath(id) : std::string();
    std::unique_ptr<LoadedPicture> pic;
    // For id 7 this looks for screenshot_7.png. A missing file leaves pic null, which clears the
    // image and hides the cell below.
    if (ui && ui->CheckFileExist("Thumbnails", "screenshot_" + std::to_string(id) + ".png"))
        pic = ui->LoadSpriteByPath(myPath);
    eng::Image* img = content.Get();
    // The new sprite is set before picture_ is replaced, since the image may still be using the
    // sprite of the picture held there.
    if (pic && img) img->SetSprite(pic->sprite);
    picture_ = std::move(pic);  // the old texture goes only once the image has let go of it
    if (!picture_ && img) img->SetSprite(nullptr);
    if (Owner()) Owner()->SetActive(picture_ != nullptr);
}

void ArchivesItem::SetCellSize(float size) {
    if (eng::LayoutElement* l = myLayout.Get()) {
        l->minWidth = size;
        l->minHeight = size;
    }
    if (Owner()) Owner()->transform.sizeDelta = {size, size};
}

void ArchivesItem::OnClickOkButton() {
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (!ui || !db) return;
    ui->QuickSetItem(db->GetArchivesFullItem(myId));
    const int id = myId;
    // The delayed action and the transition callbacks run later, when this cell may be gone. They
    // therefore use the copied id and a Ref that is tested before use.
    eng::Ref<ArchivesItem> self = this;
    ui->StartDelayAction(2, [id, self] {
        UIManager* m = UIManager::Instance();
        DataBaseManager* d = DataBaseManager::Instance();
        if (!m || !d) return;
        m->SaveDataMain();
        d->SetChoosedOutfitId(id);
        m->ShowTransition(
            [] {
                if (UIManager* u = UIManager::Instance()) u->SpawnHomeScreen();
            },
            [self] {
                if (UIManager* u = UIManager::Instance()) u->ShuffleItemAtHome();
                if (ArchivesItem* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
            },
            kCoverSeconds);
    });
}

void ArchivesItem::OnClickEditButton() {
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (!ui || !db) return;
    // Without the dress-up screen the archive stays; releasing it would leave nothing.
    if (!ui->HasScreen(UIKind::GameScreen, "Archives")) return;
    // The id and outfit are copied to locals because ReleaseAllScreen can take this cell down with
    // its screen. Nothing after that call reads a member.
    const int id = myId;
    const std::string outfit = db->GetArchivesFullItem(id);
    ui->themeId = -1;
    if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseAllScreen();
    ui->QuickSetItem(outfit);
    ui->SetDefaultDropGift();  // the gift-drop counters start over
    ui->SpawnGameScreen(id);
}

void ArchivesItem::OnClickDeleteButton() {
    // Nothing is deleted here; the popup receives the id and asks first.
    if (UIManager* ui = UIManager::Instance()) ui->SpawnConfirmPopup(myId);
}

}  // namespace pellavine
