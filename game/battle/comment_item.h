#pragma once
// One row of the fan comments: the comment, its reaction icons and a reaction count.
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng {
class Text;
}

namespace pellavine {

class ReactIcon;

class CommentItem : public eng::Component {
  public:
    static constexpr int kReactMin = 200, kReactMax = 600;  // both included

    eng::Ref<eng::Text> commentTxt;
    std::vector<eng::Ref<ReactIcon>> icons;
    eng::Ref<eng::Text> reactTxt;

    // Icon j shows sprites[j] (icons past the list stay hidden); the count is drawn with `rng`.
    void Show(const std::string& value, const std::vector<const eng::Sprite*>& sprites,
              std::mt19937& rng);
};

}  // namespace pellavine
