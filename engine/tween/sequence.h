#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.
//
//   Sequence& s = Tweens().CreateSequence();
//   s.Append(Tweens().Scale(key, 2.35f, 0.5f))      // 0.0 .. 0.5
//    .Join(Tweens().Alpha(img, get, set, 1, 0.5f))  // 0.0 .. 0.5, with the one before
//    .Append(Tweens().Scale(key, 2.0f, 0.3f))       // 0.5 .. 0.8
//    .AppendInterval(0.2f)                          // 0.8 .. 1.0
//    .AppendCallback([this] { ShowNext(); });       // at 1.0
//   s.SetLoops(-1, LoopType::Yoyo);
//
// The sequence owns what is put into it; those tweens are no longer updated on their own and
// follow the sequence's time (scaled or real, SetUpdate on the sequence).
// Time is placed, not stepped: a frame that ends one tween passes its leftover time on to the
// next, and callbacks fire in time order (each once per forward loop). A nested tween whose
// target is freed drops out; the rest of the sequence goes on. Fill a sequence before it runs.
#include <vector>

#include "engine/tween/tween.h"

namespace eng {

class Sequence : public Tween {
  public:
    Sequence& Append(Tween& t);  // after everything so far
    Sequence& Join(Tween& t);    // at the start of the last thing added
    Sequence& Insert(float atSeconds, Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float atSeconds, Callback cb);

    size_t ItemCount() const { return items_.size(); }

  protected:
    void Apply(float local, int loop) override;
    void OnLoopStart(int loop) override;
    void OnKilled() override;
    Sequence* AsSequence() override { return this; }

  private:
    friend class TweenSystem;
    explicit Sequence() : Tween(0) { SetEase(Ease::Linear); }

    struct Item {
        float start = 0;
        Tween* tween = nullptr;  // owned through the system's slots, freed with the sequence
        Callback callback;
        float last = 0;      // the nested tween's last position, seconds into its span
        bool fired = false;  // callback already called in this loop
    };
    bool CanAdd(Tween& t, const char* what) const;
    void Place(float start, Tween* t, Callback cb);

    std::vector<Item> items_;
    float lastStart_ = 0;
};

}  // namespace eng
