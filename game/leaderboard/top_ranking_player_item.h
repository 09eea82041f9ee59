#pragma once
// A podium row of the ranking (ranks 1, 2, 3, ...): flag and name; the player has no flag.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/leaderboard/ranking_player_data.h"

namespace pellavine {

class TopRankingPlayerItem : public eng::Component {
  public:
    eng::Ref<eng::Image> flag;  // its parent object is the flag holder
    eng::Ref<eng::Text> nameTxt;

    void SetData(const RankingPlayerData& data);
    static std::string StandardizeName(const std::string& value) { return value; }
};

}  // namespace pellavine
