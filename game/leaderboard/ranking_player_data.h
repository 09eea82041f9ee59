#pragma once
// One row of the ranking popup: the player, or a made-up player around the player's rank.
#include <cstdint>
#include <string>

namespace eng {
struct Sprite;
}

namespace pellavine {

struct RankingPlayerData {
    bool isMine = false;
    int32_t rank = 0;
    std::string name;
    const eng::Sprite* flag = nullptr;  // none for the player

    RankingPlayerData() = default;
    RankingPlayerData(bool _isMine, int32_t _rank, std::string _name, const eng::Sprite* _flag)
        : isMine(_isMine), rank(_rank), name(std::move(_name)), flag(_flag) {}
};

}  // namespace pellavine
