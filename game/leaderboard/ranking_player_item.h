#pragma once
// A row of the ranking's column around the player: rank, flag and name for others; rank, name
// and hearts on the player's own highlighted row.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/leaderboard/ranking_player_data.h"

namespace pellavine {

class RankingPlayerItem : public eng::Component {
  public:
    static inline const eng::Color kOtherTint = eng::Color::FromBytes(255, 250, 237, 255);

    eng::Ref<eng::Image> myBG;
    const eng::Sprite* mineSp = nullptr;
    const eng::Sprite* otherSp = nullptr;
    eng::Ref<eng::Text> indexTxt, nameTxt, heartTxt;
    eng::Ref<eng::Image> flag;
    eng::Ref<eng::SceneObject> flagGO, heartGO;

    void SetData(const RankingPlayerData& data);
    void SetMyPlayerData(const RankingPlayerData& data);
    void SetOtherPlayerData(const RankingPlayerData& data);
    static std::string StandardizeName(const std::string& value) { return value; }
};

}  // namespace pellavine
