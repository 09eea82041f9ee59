/*
 * Fills a row with its comment, icons and a random count, and activates it only once they are set.
 */
#include "game/battle/comment_item.h"

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/battle/react_icon.h"

namespace pellavine {

void CommentItem::Show(const std::string& value, const std::vector<const eng::Sprite*>& sprites,
                       std::mt19937& rng) {
    if (eng::Text* t = commentTxt.Get()) t->SetText(value);
    // Checks the list's length for each icon: with three icons and two sprites, the third gets
    // null.
    for (size_t j = 0; j < icons.size(); ++j)
        if (ReactIcon* icon = icons[j].Get()) icon->Show(j < sprites.size() ? sprites[j] : nullptr);
    std::uniform_int_distribution<int> count(kReactMin, kReactMax);
    if (eng::Text* t = reactTxt.Get()) t->SetText(std::to_string(count(rng)));
    if (Owner()) Owner()->SetActive(true);
}

}  // namespace pellavine
