#pragma once
// The fan comments that scroll up beside the battle: each row gets a comment drawn from the
// list, the reaction icons in a fresh order and a reaction count; the column then scrolls up
// over 30 s.
//
//   comments->Show();
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng {
class SceneObject;
}

namespace pellavine {

class CommentItem;

class BattleCommentsController : public eng::Component {
  public:
    static constexpr float kStartY = -460, kEndY = 5300, kScrollSeconds = 30;
    static constexpr const char* kCommentsResource = "Comments";

    eng::Ref<eng::SceneObject> layout;  // the scrolling column
    std::vector<eng::Ref<CommentItem>> items;
    std::vector<const eng::Sprite*> lstSp;  // reaction icons (asset-store owned)
    // The comments drawn from: the five the game always had, then the "Comments" list.
    std::vector<std::string> comments = {
        "You are gorgeous!",  "Absolute angel on earth",     "You look perfect without\nany makeup",
        "You are so radiant", "Teach me how to be like you",
    };

    void Show();
    void RandomComments();
    // Adds the lines of a comment list (one a line, "\n" in a line breaks it) after the five.
    void AddComments(const std::string& text);
    std::mt19937& Random() { return rng_; }

  private:
    std::mt19937 rng_{std::random_device{}()};
};

// The comment column (rows, icons "Battle/React/1.." and the "Comments" list) under `parent`.
BattleCommentsController* BuildBattleComments(eng::SceneObject* parent);

}  // namespace pellavine
