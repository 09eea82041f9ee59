/*
 * Holds the edited text in text_ and mirrors it through Refresh into the text component, while
 * focus decides whether typing is accepted. OnSelect opens an edit, OnTextInput and OnBackspace
 * change text_ and then raise onValueChanged, and OnDeselect closes it with onEndEdit. Start finds
 * the text component and makes the caret; Update only places and blinks it.
 */
#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace eng {

size_t InputField::CodePoints(const std::string& s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a code point, so only lead bytes count: "é" is two bytes
    // but counts as 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

namespace {
// First `count` code points of a UTF-8 text.
std::string Cut(const std::string& s, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The cut falls just before the lead byte of the next code point, never inside one:
            // "aéb" cut to 2 keeps three bytes.
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}
}  // namespace

void InputField::SetText(const std::string& t) {
    text_ = characterLimit > 0 ? Cut(t, static_cast<size_t>(characterLimit)) : t;
    Refresh();
}

void InputField::Start() {
    if (!textComponent) {
        if (Owner()) textComponent = Owner()->GetComponentInChildren<Text>(true);
    }
    if (!caret_ && textComponent) {
        SceneObject* c = textComponent->Owner()->CreateChild("Caret");
        c->transform.anchorMin = c->transform.anchorMax = {0, 0.5f};
        c->transform.sizeDelta = {4, 0};
        auto* img = c->AddComponent<Image>();
        img->raycastTarget = false;
        img->color = textComponent->color;
        c->SetActive(false);
        caret_ = c;
    }
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (SceneObject* p = placeholder.Get()) p->SetActive(text_.empty() && !focused_);
}

void InputField::Update() {
    SceneObject* c = caret_.Get();
    Text* t = textComponent.Get();
    if (!c || !t) return;
    if (!focused_) {
        c->SetActive(false);
        return;
    }
    if (Engine* e = Engine::Current()) blink_ += e->GetTime().unscaledDeltaTime;
    // At 0.7 s the quotient truncates to 1, which is odd, so the caret is hidden; setting blink_
    // to 0 shows it again.
    const bool on = static_cast<int>(blink_ / 0.5f) % 2 == 0;  // 0.5 s on, 0.5 s off
    // Caret after the last character, at the text's height.
    Rect r = t->Owner()->LocalRect();
    // Measured again only when the text or the field's width changed (measuring sets font sizes).
    if (t->GetText() != measuredText_ || r.w != measuredWidth_) {
        measuredText_ = t->GetText();
        measuredWidth_ = r.w;
        measuredSize_ = t->PreferredSize(r.w);
    }
    const Vec2 size = measuredSize_;
    // The x of the text's end: centred text 80 wide in a rect 200 wide ends at 140.
    float x = t->hAlign == Text::HAlign::Left     ? size.x
              : t->hAlign == Text::HAlign::Center ? (r.w + size.x) / 2
                                                  : r.w;
    if (text_.empty())
        x = t->hAlign == Text::HAlign::Left ? 0 : t->hAlign == Text::HAlign::Center ? r.w / 2 : r.w;
    c->transform.anchoredPosition = {x + 4, 0};
    c->transform.sizeDelta = {4, static_cast<float>(t->fontSize)};
    c->SetActive(on);
}

void InputField::OnSelect() {
    if (!interactable) return;
    focused_ = true;
    blink_ = 0;
    Refresh();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    if (SceneObject* c = caret_.Get()) c->SetActive(false);
    Refresh();
    onEndEdit.Raise(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::string next = text_ + utf8;
    if (characterLimit > 0 && CodePoints(next) > static_cast<size_t>(characterLimit)) {
        next = Cut(next, static_cast<size_t>(characterLimit));
    }
    // At the limit the cut gives back the old text, and no event is raised.
    if (next == text_) return;
    text_ = next;
    blink_ = 0;
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::OnBackspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back to the last code point's lead byte: for "aé" i goes from 2 to 1, and the erase
    // leaves "a".
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::OnSubmit() {
    if (!focused_) return;
    if (Engine* e = Engine::Current()) {
        e->GetService<Input>().Select(nullptr);  // deselects: raises onEndEdit
    } else {
        OnDeselect();
    }
}

}  // namespace eng
