#pragma once
// A one-line text input. Tapping it selects it (text input starts, a caret blinks at the end);
// typed text is appended up to characterLimit characters (UTF-8 code points, 0: no limit);
// Enter or a tap elsewhere ends the edit and raises onEndEdit with the text.
//
// The shown text goes into `textComponent`; when the field is empty and not selected, the
// `placeholder` object is shown instead.
#include <string>

#include "engine/core/signal.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {

class InputField : public Component, public SelectHandler, public PointerClickHandler {
  public:
    InputField() = default;
    InputField(const InputField& o)
        : Component(o),
          characterLimit(o.characterLimit),
          interactable(o.interactable),
          text_(o.text_) {}
    PV_CLONEABLE(InputField)

    int characterLimit = 0;
    bool interactable = true;
    Ref<Text> textComponent;
    Ref<SceneObject> placeholder;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& t);  // cut to the limit; no events
    bool IsFocused() const { return focused_; }
    static size_t CodePoints(const std::string& utf8);

    void Start() override;
    void Update() override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnBackspace() override;
    void OnSubmit() override;

  private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
    float blink_ = 0;
    Ref<SceneObject> caret_;
    std::string measuredText_;
    float measuredWidth_ = -1;
    Vec2 measuredSize_;
};

}  // namespace eng
