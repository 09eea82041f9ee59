/*
 * Builds the pool of comments, deals random ones onto the rows and starts the column's climb. The
 * picks, the icon order and the reaction counts share one generator, and two rows may draw the
 * same comment.
 */
#include "game/battle/battle_comments_controller.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "game/battle/comment_item.h"
#include "game/battle/random_theme_screen.h"

namespace pellavine {

void BattleCommentsController::AddComments(const std::string& text) {
    for (std::string line : RandomThemeScreen::NameLines(text)) {
        if (line.empty()) continue;
        // Turns the two characters backslash and n into one real line break, before the duplicate
        // check so that finished texts are compared.
        for (size_t at = line.find("\\n"); at != std::string::npos; at = line.find("\\n", at))
            line.replace(at, 2, "\n");
        if (std::find(comments.begin(), comments.end(), line) == comments.end())
            comments.push_back(line);
    }
}

void BattleCommentsController::RandomComments() {
    if (comments.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, comments.size() - 1);
    for (auto& ref : items) {
        CommentItem* item = ref.Get();
        if (!item) continue;
        const size_t a = pick(rng_);
        std::shuffle(lstSp.begin(), lstSp.end(), rng_);
        item->Show(comments[a], lstSp, rng_);
    }
}

void BattleCommentsController::Show() {
    RandomComments();
    eng::SceneObject* col = layout.Get();
    if (col) {
        // A climb still running from an earlier Show would go on moving the column after the
        // reset.
        eng::Tweens().KillTweensOf(col);
        col->transform.anchoredPosition = {0, kStartY};
    }
    if (Owner()) Owner()->SetActive(true);
    if (col) eng::Tweens().AnchorPos(col, {0, kEndY}, kScrollSeconds).SetEase(eng::Ease::Linear);
}

}  // namespace pellavine
