#pragma once
// One reaction icon beside a fan comment.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng {
class Image;
}

namespace pellavine {

class ReactIcon : public eng::Component {
  public:
    eng::Ref<eng::Image> img;
    void Show(const eng::Sprite* icon);  // null leaves the icon hidden
};

}  // namespace pellavine
