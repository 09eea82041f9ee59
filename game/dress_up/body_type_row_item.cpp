/*
 * Fills a reusable grid row with a record's items and, after a tab change, slides its container in
 * from the side the screen's direction names. SetData cancels any earlier slide and puts the
 * container at rest first, then starts a routine that waits for the row's turn and hands over to a
 * tween. The flag for that wait and the tween's handle together tell whether the row is still
 * moving.
 */
#include "game/dress_up/body_type_row_item.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "game/dress_up/body_type_item.h"
#include "game/dress_up/game_screen.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

namespace {

float LogicalWidth() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->UI_Width > 0 ? ui->UI_Width : 1080.0f;
}

}  // namespace

void BodyTypeRowItem::SetData(const BodyTypeItemData& data) {
    StopRoutine(slide_);
    waiting_ = false;
    eng::Tweens().Kill(move_);
    SetContentSize();
    eng::SceneObject* box = content.Get();
    if (box) box->transform.anchoredPosition = DEFAULT_POS;

    // RefreshCellView passes myData itself, which needs no copy.
    if (&data != &myData) myData = data;
    int shown = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        BodyTypeItem* cell = items[i].Get();
        if (!cell || !cell->Owner()) continue;
        if (i < myData.data.size() && myData.type) {
            cell->InitVer2(*myData.type, myData.data[i]);
            ++shown;
        } else if (cell->Owner()->ActiveSelf()) {
            cell->Owner()->SetActive(false);
        }
    }
    if (Owner() && Owner()->ActiveSelf() != (shown > 0)) Owner()->SetActive(shown > 0);

    const GameScreen* s = screen.Get();
    const int dir = s ? s->direction : 0;
    if (dir == 0 || !box) return;
    box->transform.anchoredPosition =
        DEFAULT_POS + eng::Vec2{dir > 0 ? LogicalWidth() : -LogicalWidth(), 0};
    if (Owner() && Owner()->ActiveInHierarchy()) {
        // The delay grows with the row number: row 3 starts after 0.15 * 3 = 0.45 s, until then
        // one screen width off to its side.
        slide_ = StartRoutine(TransitionCorou(DELAY_TIME * static_cast<float>(myData.index)));
    } else {
        box->transform.anchoredPosition = DEFAULT_POS;  // no routine on a hidden row
    }
}

void BodyTypeRowItem::SetContentSize() {
    if (eng::SceneObject* o = Owner()) o->transform.sizeDelta = {LogicalWidth(), kRowHeight};
}

void BodyTypeRowItem::RefreshCellView() {
    SetData(myData);
}

void BodyTypeRowItem::OnDisable() {
    waiting_ = false;  // its routine died with it
    if (eng::SceneObject* box = content.Get()) {
        eng::Tweens().Kill(move_);
        box->transform.anchoredPosition = DEFAULT_POS;
    }
}

bool BodyTypeRowItem::Sliding() const {
    return waiting_ || eng::Tweens().IsActive(move_);
}

eng::Routine BodyTypeRowItem::TransitionCorou(float time) {
    // Set before the wait so that Sliding() is already true for a row whose tween does not exist
    // yet.
    waiting_ = true;
    if (time > 0) co_await eng::WaitSeconds{time};
    waiting_ = false;
    if (eng::SceneObject* box = content.Get())
        move_ = eng::Tweens()
                    .AnchorPos(box, DEFAULT_POS, kSlideSeconds)
                    .SetEase(eng::Ease::OutBack)
                    .Handle();
}

}  // namespace pellavine
