/*
 * Fills one ranking row from its data, choosing between the player's look and everyone else's.
 * Rows are filled again whenever the popup opens, so both paths set the background, flag holder
 * and hearts explicitly instead of counting on what the last fill left.
 */
#include "game/leaderboard/ranking_player_item.h"

#include "game/data/data_base_manager.h"

namespace pellavine {

void RankingPlayerItem::SetData(const RankingPlayerData& data) {
    if (data.isMine)
        SetMyPlayerData(data);
    else
        SetOtherPlayerData(data);
}

void RankingPlayerItem::SetMyPlayerData(const RankingPlayerData& data) {
    if (eng::Image* bg = myBG.Get()) {
        bg->SetSprite(mineSp);
        bg->color = eng::Color::White();
    }
    if (eng::Text* t = indexTxt.Get()) t->SetText("#" + std::to_string(data.rank));
    if (eng::SceneObject* f = flagGO.Get()) f->SetActive(false);
    if (eng::Text* t = nameTxt.Get()) t->SetText(StandardizeName(data.name));
    // The hearts are read from the database because the row data does not carry them; without a
    // database the row shows 0.
    DataBaseManager* db = DataBaseManager::Instance();
    if (eng::Text* t = heartTxt.Get()) t->SetText(std::to_string(db ? db->GetUserHeart() : 0));
    if (eng::SceneObject* h = heartGO.Get()) h->SetActive(true);
    if (Owner()) Owner()->SetActive(true);
}

void RankingPlayerItem::SetOtherPlayerData(const RankingPlayerData& data) {
    if (eng::Image* bg = myBG.Get()) {
        bg->SetSprite(otherSp);
        bg->color = kOtherTint;
    }
    if (eng::Text* t = indexTxt.Get()) t->SetText("#" + std::to_string(data.rank));
    // The sprite may be null when the flags ran out, yet the holder is still shown.
    if (eng::Image* f = flag.Get()) f->SetSprite(data.flag);
    if (eng::SceneObject* f = flagGO.Get()) f->SetActive(true);
    if (eng::Text* t = nameTxt.Get()) t->SetText(StandardizeName(data.name));
    if (eng::SceneObject* h = heartGO.Get()) h->SetActive(false);
    if (Owner()) Owner()->SetActive(true);
}

}  // namespace pellavine
