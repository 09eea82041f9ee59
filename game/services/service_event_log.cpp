#include "game/services/service_event_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/paths.h"
#include "platform/sdk/event_sink.h"

namespace QuenfoldSDK {

ServiceEventLog& ServiceEventLog::Get() {
    static std::unique_ptr<ServiceEventLog> log;
    static uint64_t run = 0;
    eng::Engine* e = eng::Engine::Current();
    const uint64_t now = e ? e->Serial() : 0;
    if (!log || run != now) {
        log = std::make_unique<ServiceEventLog>();
        run = now;
    }
    return *log;
}

void ServiceEventLog::AddAnalytics(std::string_view name, const Values& values) {
    Add(Kind::Analytics, name, values);
}

void ServiceEventLog::AddRevenue(std::string_view network, const Values& values, Extra extra) {
    Add(Kind::AdRevenue, network, values, extra);
}

void ServiceEventLog::AddAttribution(std::string_view name, const Values& values) {
    Add(Kind::Attribution, name, values);
}

namespace {

// Bytes of the well-formed UTF-8 sequence that `s` starts with; 0 when it starts with none
// (a stray continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
size_t Utf8Length(std::string_view s) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || at(1) < lo || at(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    }
    return n;
}

// JSON text of `s` (quoted), as nlohmann::json writes it. A byte that is not part of UTF-8 text
// (a value from outside, cut mid-character) is written as U+FFFD, so the line stays JSON that any
// reader takes; returns false when that happened.
bool AppendQuoted(std::string& out, std::string_view s) {
    bool clean = true;
    out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            const size_t n = Utf8Length(s.substr(i));
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                clean = false;
            } else {
                out.append(s.substr(i, n));
                i += n - 1;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char u[7];
                    std::snprintf(u, sizeof u, "\\u%04x", c);
                    out += u;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return clean;
}

void AppendNumber(std::string& out, double v) {
    // The shortest text that reads back as the same number, as the JSON writer gives (the web's
    // C++ library has no floating-point std::to_chars).
    char buf[32];
    int n = 0;
    for (int precision = 15; precision <= 17; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (!std::isfinite(v) || std::strtod(buf, nullptr) == v) break;
    }
    const std::string_view text(buf, static_cast<size_t>(std::clamp(n, 0, 31)));
    out += text;
    if (std::isfinite(v) && text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendNumber(std::string& out, uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// `extra` added to `values` (over a value of the same name).
void AddExtra(ServiceEventLog::Values& values, ServiceEventLog::Extra extra) {
    for (const auto& [k, v] : extra) values[std::string(k)] = v;
}

}  // namespace

void ServiceEventLog::Add(Kind kind, std::string_view name, const Values& values, Extra extra) {
    eng::Engine* en = eng::Engine::Current();
    const double time = en ? en->GetTime().realtimeSinceStartup : 0;
    if (!ready_) {
        if (held_.size() >= kMaxHeld) {
            if (dropped_ == 0) {
                eng::log::Warn("service events: more than " + std::to_string(kMaxHeld) +
                               " held before the services started; dropping the oldest");
            }
            held_.pop_front();
            ++dropped_;
        }
        held_.push_back(Event{kind, std::string(name), values, time});
        AddExtra(held_.back().values, extra);
        return;
    }
    Remember(kind, name, time);
    Send(kind, name, values, extra, time);
}

void ServiceEventLog::Remember(Kind kind, std::string_view name, double time) {
    Event* slot;
    if (recent_.size() < kRecent) {
        if (recent_.capacity() < kRecent) recent_.reserve(kRecent);
        slot = &recent_.emplace_back();
    } else {
        slot = &recent_[recentStart_];
        recentStart_ = (recentStart_ + 1) % kRecent;
    }
    slot->kind = kind;
    slot->name.assign(name);
    slot->time = time;
}

void ServiceEventLog::SetServicesReady() {
    if (ready_) return;
    ready_ = true;
    std::deque<Event> held;
    held.swap(held_);
    for (const Event& e : held) {
        Remember(e.kind, e.name, e.time);
        Send(e.kind, e.name, e.values, {}, e.time);
    }
}

std::vector<ServiceEventLog::Event> ServiceEventLog::Logged() const {
    std::vector<Event> out(recent_.begin() + static_cast<std::ptrdiff_t>(recentStart_),
                           recent_.end());
    out.insert(out.end(), recent_.begin(),
               recent_.begin() + static_cast<std::ptrdiff_t>(recentStart_));
    out.insert(out.end(), held_.begin(), held_.end());
    return out;
}

std::string ServiceEventLog::FilePath() {
    if (path_.empty()) path_ = plat::WritableDir() + kFileName;
    return path_;
}

void ServiceEventLog::Send(Kind kind, std::string_view name, const Values& values, Extra extra,
                           double time) {
    ++sent_;
    // The keys in nlohmann::json's order (sorted), so the lines read as they always did.
    line_.assign("{\"event\":");
    bool clean = AppendQuoted(line_, name);
    line_ += ",\"kind\":";
    line_ += kind == Kind::Analytics     ? "\"analytics\""
             : kind == Kind::Attribution ? "\"attribution\""
                                         : "\"ad_revenue\"";
    line_ += ",\"seq\":";
    AppendNumber(line_, sent_);
    line_ += ",\"time\":";
    AppendNumber(line_, time);
    if (kind != Kind::Analytics || !values.empty() || extra.size() != 0) {
        // `values` and `extra` merged by name, in order; `extra` wins a name both have.
        using Pair = std::pair<std::string_view, std::string_view>;
        Pair more[8];
        const size_t nMore = std::min(extra.size(), std::size(more));
        std::copy_n(extra.begin(), nMore, more);
        // At most eight: an insertion sort (GCC 12 also takes std::sort's unrolled moves on a
        // fixed array for reads past its end and warns).
        for (size_t i = 1; i < nMore; ++i) {
            for (size_t j = i; j > 0 && more[j].first < more[j - 1].first; --j) {
                std::swap(more[j], more[j - 1]);
            }
        }
        line_ += ",\"values\":{";
        bool first = true;
        auto put = [&](std::string_view k, std::string_view v) {
            if (!first) line_ += ',';
            first = false;
            clean &= AppendQuoted(line_, k);
            line_ += ':';
            clean &= AppendQuoted(line_, v);
        };
        size_t m = 0;
        for (const auto& [k, v] : values) {
            while (m < nMore && more[m].first < k) {
                put(more[m].first, more[m].second);
                ++m;
            }
            if (m < nMore && more[m].first == k) {
                put(more[m].first, more[m].second);
                ++m;
                continue;
            }
            put(k, v);
        }
        for (; m < nMore; ++m) put(more[m].first, more[m].second);
        line_ += '}';
    }
    line_ += '}';
    if (!clean && !warnedText_) {
        eng::log::Warn("service events: '" + line_.substr(0, 80) +
                       "' had bytes that are not UTF-8 text; written as U+FFFD");
        warnedText_ = true;
    }
    if (kind == Kind::Analytics) {
        note_.assign("Firebase log: ").append(name);
        eng::log::Info(note_);
    }

    if (path_.empty()) FilePath();
    if (!plat::sdk::EventSink::Append(path_, line_) && !warned_) {
        // The game goes on; later events are still tried (the disk may come back).
        eng::log::Warn("service events: cannot write " + path_);
        warned_ = true;
    }
}

}  // namespace QuenfoldSDK
