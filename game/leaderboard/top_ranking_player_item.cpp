/*
 * Fills one podium row and switches it on, skipping unset references.
 */
#include "game/leaderboard/top_ranking_player_item.h"

#include "engine/core/scene_object.h"

namespace pellavine {

void TopRankingPlayerItem::SetData(const RankingPlayerData& data) {
    if (eng::Image* f = flag.Get()) {
        f->SetSprite(data.flag);
        // The holder is set both ways, so a reused row gets its flag back.
        if (eng::SceneObject* holder = f->Owner() ? f->Owner()->Parent() : nullptr)
            holder->SetActive(!data.isMine);
    }
    if (eng::Text* t = nameTxt.Get()) t->SetText(StandardizeName(data.name));
    if (Owner()) Owner()->SetActive(true);
}

}  // namespace pellavine
