#include "game/services/service_event_log.h"

#include <memory>
#include <nlohmann/json.hpp>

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

void ServiceEventLog::AddAnalytics(std::string name, std::map<std::string, std::string> values) {
    Event e;
    e.kind = Kind::Analytics;
    e.name = std::move(name);
    e.values = std::move(values);
    Add(std::move(e));
}

void ServiceEventLog::AddRevenue(std::string network, std::map<std::string, std::string> values) {
    Event e;
    e.kind = Kind::AdRevenue;
    e.name = std::move(network);
    e.values = std::move(values);
    Add(std::move(e));
}

void ServiceEventLog::AddAttribution(std::string name, std::map<std::string, std::string> values) {
    Event e;
    e.kind = Kind::Attribution;
    e.name = std::move(name);
    e.values = std::move(values);
    Add(std::move(e));
}

void ServiceEventLog::Add(Event e) {
    if (eng::Engine* en = eng::Engine::Current()) e.time = en->GetTime().realtimeSinceStartup;
    if (!ready_) {
        if (held_.size() >= kMaxHeld) {
            if (dropped_ == 0) {
                eng::log::Warn("service events: more than " + std::to_string(kMaxHeld) +
                               " held before the services started; dropping the oldest");
            }
            held_.pop_front();
            ++dropped_;
        }
        held_.push_back(std::move(e));
        return;
    }
    Send(e);
}

void ServiceEventLog::SetServicesReady() {
    if (ready_) return;
    ready_ = true;
    std::deque<Event> held;
    held.swap(held_);
    for (const Event& e : held) Send(e);
}

std::vector<ServiceEventLog::Event> ServiceEventLog::Logged() const {
    std::vector<Event> out(recent_.begin(), recent_.end());
    out.insert(out.end(), held_.begin(), held_.end());
    return out;
}

std::string ServiceEventLog::FilePath() {
    if (path_.empty()) path_ = plat::WritableDir() + kFileName;
    return path_;
}

void ServiceEventLog::Send(const Event& e) {
    ++sent_;
    recent_.push_back(e);
    if (recent_.size() > kRecent) recent_.pop_front();
    nlohmann::json line;
    line["seq"] = sent_;
    line["kind"] = e.kind == Kind::Analytics     ? "analytics"
                   : e.kind == Kind::Attribution ? "attribution"
                                                 : "ad_revenue";
    line["event"] = e.name;
    if (e.kind != Kind::Analytics || !e.values.empty()) line["values"] = e.values;
    line["time"] = e.time;
    if (e.kind == Kind::Analytics) eng::log::Info("Firebase log: " + e.name);

    if (!plat::sdk::EventSink::Append(FilePath(), line.dump()) && !warned_) {
        // The game goes on; later events are still tried (the disk may come back).
        eng::log::Warn("service events: cannot write " + FilePath());
        warned_ = true;
    }
}

}  // namespace QuenfoldSDK
