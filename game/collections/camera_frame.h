#pragma once
// The viewfinder corners around the doll on the background selection: they fade in as the
// screen slides in.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Image;
}

namespace pellavine {

class CameraFrame : public eng::Component {
  public:
    static constexpr float kFadeSeconds = 0.5f;
    eng::Ref<eng::Image> tl, tr, bl, br;

    void Effect();  // each corner white at alpha 0, then to alpha 1
};

}  // namespace pellavine
