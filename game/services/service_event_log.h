#pragma once
// Where the game's analytics and attribution events go. Until the services are up every event
// is held, in order; once they are (SetServicesReady) the held ones are sent first, in the order
// they came, and later ones go straight out. "Sent" here means one JSON line appended to the
// events file in the writable folder, so a tester can read what the game logged:
//
//   {"seq":1,"kind":"analytics","event":"finish_head","time":12.5}
//   {"seq":2,"kind":"attribution","event":"completed_level_3","values":{}}
//   {"seq":3,"kind":"analytics","event":"ad_impression","values":{"value":"0.0042",...}}
//   {"seq":4,"kind":"ad_revenue","event":"house_mediation","values":{"revenue":"0.0042",...}}
//
// `time` is the engine's real time (seconds since start) when the game logged the event. One
// log per engine run (a new run starts with an empty, not-ready log). At most kMaxHeld events
// wait for the services: past that the oldest is dropped (one warning says so), so services
// that never come up cannot eat the phone's memory.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuenfoldSDK {

class ServiceEventLog {
  public:
    enum class Kind { Analytics, Attribution, AdRevenue };
    struct Event {
        Kind kind = Kind::Analytics;
        std::string name;
        std::map<std::string, std::string> values;  // parameters (empty: none)
        double time = 0;
    };
    static constexpr const char* kFileName = "service_events.jsonl";
    static constexpr size_t kMaxHeld = 1000;

    // The log of the running game.
    static ServiceEventLog& Get();

    using Values = std::map<std::string, std::string>;
    // Once the services are up, an event is written out at once into the line the last one
    // used, so a short-named event sent again and again (a banner paid at each reload) costs
    // no allocation.
    void AddAnalytics(std::string_view name, const Values& values = {});
    // One paid impression for the ad-revenue module: network, revenue, currency and extras.
    // `extra`: more parameters, added to (or written over) `values`'s.
    using Extra = std::initializer_list<std::pair<std::string_view, std::string_view>>;
    void AddRevenue(std::string_view network, const Values& values, Extra extra = {});
    void AddAttribution(std::string_view name, const Values& values);

    // The services are up: the held events are sent in order, and every later one at once.
    void SetServicesReady();
    bool ServicesReady() const { return ready_; }

    const std::deque<Event>& Held() const { return held_; }
    // What was logged lately, sent or not, oldest first: the last kRecent sent (kind, name and
    // time; their parameters are in the file), then the held (with their parameters).
    static constexpr size_t kRecent = 256;
    std::vector<Event> Logged() const;
    uint64_t DroppedCount() const { return dropped_; }  // held events dropped for room
    uint64_t SentCount() const { return sent_; }
    // Default: plat::WritableDir() + kFileName, decided at the first send.
    std::string FilePath();
    void SetFilePath(std::string path) { path_ = std::move(path); }

  private:
    void Add(Kind kind, std::string_view name, const Values& values, Extra extra = {});
    void Send(Kind kind, std::string_view name, const Values& values, Extra extra, double time);
    void Remember(Kind kind, std::string_view name, double time);

    std::deque<Event> held_;
    // A ring of kRecent once full (recentStart_ is the oldest); written over in place.
    std::vector<Event> recent_;
    size_t recentStart_ = 0;
    std::string line_;  // the JSON line being written
    std::string note_;  // the log line being written
    uint64_t dropped_ = 0;
    bool ready_ = false;
    uint64_t sent_ = 0;
    std::string path_;
    bool warned_ = false;
    bool warnedText_ = false;  // a value that was not UTF-8, said once
};

}  // namespace QuenfoldSDK
