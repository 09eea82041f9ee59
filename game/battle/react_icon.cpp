/*
 * Swaps one reaction icon's picture and switches its object off when none is given.
 */
#include "game/battle/react_icon.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace pellavine {

void ReactIcon::Show(const eng::Sprite* icon) {
    if (eng::Image* i = img.Get()) i->SetSprite(icon);
    if (Owner()) Owner()->SetActive(icon != nullptr);
}

}  // namespace pellavine
