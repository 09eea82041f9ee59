#pragma once
// A small typed event in the shape the game's C#-style events need.
// Usage:
//   Event<int> onValue;
//   auto token = onValue.Add([](int v) { ... });
//   onValue.Raise(3);
//   onValue.Remove(token);
// Handlers added or removed while the event is raised take effect for the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

using EventToken = uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler h) {
        EventToken t = ++lastToken_;
        handlers_.push_back({t, std::move(h)});
        return t;
    }
    bool Remove(EventToken t) {
        for (auto& e : handlers_) {
            if (e.token == t && e.handler) {
                e.handler = nullptr;
                dirty_ = true;
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& e : handlers_) e.handler = nullptr;
        dirty_ = true;
    }
    void Raise(Args... args) {
        const size_t n = handlers_.size();
        ++depth_;
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
            if (handlers_[i].handler) {
                auto h = handlers_[i].handler;  // a handler may remove itself
                h(args...);
            }
        }
        if (--depth_ == 0 && dirty_) Compact();
    }
    size_t Count() const {
        size_t c = 0;
        for (auto& e : handlers_) c += e.handler ? 1 : 0;
        return c;
    }
    bool Empty() const { return Count() == 0; }

  private:
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
        dirty_ = false;
    }
    struct Entry {
        EventToken token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
