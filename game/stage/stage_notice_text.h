#pragma once
// The floating notification: white text on a soft plum pill that grows with the text. The pill
// takes the text's alpha, so fading the text colour fades the whole notice.
//
//   auto* t = obj->AddComponent<StageNoticeText>();
//   t->SetPill(assets.LoadSprite("Stage/NoticePill"));   // 9-sliced; none: a plain rectangle
#include "engine/render/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pellavine {

class StageNoticeText : public eng::Text {
  public:
    PV_CLONEABLE(StageNoticeText)
    eng::Color pillColor = eng::Color::FromBytes(96, 56, 108, 224);
    eng::Vec2 padding{72, 36};  // logical px around the text block, each side

    void SetPill(const eng::Sprite* sprite);
    void Draw(eng::DrawContext& ctx) override;

  private:
    eng::Image pill_;
};

}  // namespace pellavine
