#pragma once
// An avatar badge of a battle: the picture, the name under it and, on the opponent's side of the
// theme draw, a question mark while nobody has been drawn yet. The draw and the versus intro
// both use it.
//
//   badge->Init();  badge->ShowQuestionUI();           // the opponent, not drawn yet
//   badge->LoadAvatar(3);  badge->ShowName("Mirelle");  // a candidate
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace pellavine {

class PKAvatarItem : public eng::Component {
  public:
    eng::Ref<eng::Image> myImg;
    eng::Ref<eng::Text> nameTxt;
    eng::Ref<eng::SceneObject> questionGO;  // may be absent

    // Picture cleared and hidden, empty name, no question mark, the badge shown.
    void Init();
    void ShowName(const std::string& _name);  // opaque white
    // Question mark off, the picture on with `_sp`.
    void SetAvatar(const eng::Sprite* _sp);
    // The avatar picture `id` ("Avatars/<id>") through the stage's cache, then SetAvatar.
    void LoadAvatar(int id);
    void ShowQuestionUI();  // picture off, question mark on, name "?"
};

// A badge (frame, picture, name plate; the question mark when asked) centred at `pos`.
PKAvatarItem* BuildAvatarBadge(eng::SceneObject* parent, const char* name, eng::Vec2 pos,
                               bool withQuestion);

}  // namespace pellavine
