/*
 * Draws a notice as text over a pill sized and centred from the measured text block.
 */
#include "game/stage/stage_notice_text.h"

#include <algorithm>

namespace pellavine {

void StageNoticeText::SetPill(const eng::Sprite* sprite) {
    pill_.SetSprite(sprite);
    pill_.type = eng::Image::Type::Sliced;
}

void StageNoticeText::Draw(eng::DrawContext& ctx) {
    if (!DisplayText().empty() && color.a > 0) {
        const eng::Vec2 block = PreferredSize(ctx.rect.w);
        // Padding is added after the clamp: in a 600 px rect, a 400 px block gives 400 + 2 x 72 =
        // 544.
        const float w = std::min(ctx.rect.w, block.x) + padding.x * 2;
        const float h = block.y + padding.y * 2;
        const eng::Vec2 c = ctx.rect.Center();
        eng::DrawContext pillCtx = ctx;
        pillCtx.rect = {c.x - w / 2, c.y - h / 2, w, h};
        pill_.color = pillColor;
        pill_.color.a *= color.a;  // the pill fades with the text
        pill_.Draw(pillCtx);
    }
    Text::Draw(ctx);
}

}  // namespace pellavine
