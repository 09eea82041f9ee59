#pragma once
// An outline around a text: four copies of it, one pixel-step off in each direction, drawn
// behind in the outline colour. Sync() copies the text, size and font from the source.
//
//   auto* outline = label->Owner()->Parent()->AddComponent<TextOutline>();
//   outline->Build(*label, 4);  outline->SetColor(eng::Color::FromBytes(135, 107, 195));
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"

namespace pellavine {

class TextOutline : public eng::Component {
  public:
    eng::Ref<eng::Text> source;
    std::vector<eng::Ref<eng::Text>> copies;
    eng::Color effectColor = eng::Color::Black();

    // Makes the copies as siblings just before `text` (so they draw behind it), `width` px off.
    void Build(eng::Text& text, float width);
    void SetColor(eng::Color c);
    void Sync();  // text, size, place and colour of the copies

    void LateUpdate() override { Sync(); }

  private:
    float width_ = 3;  // how far each copy sits off the text, logical px
};

}  // namespace pellavine
