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
#include <map>
#include <string>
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

    void AddAnalytics(std::string name, std::map<std::string, std::string> values = {});
    // One paid impression for the ad-revenue module: network, revenue, currency and extras.
    void AddRevenue(std::string network, std::map<std::string, std::string> values);
    void AddAttribution(std::string name, std::map<std::string, std::string> values);

    // The services are up: the held events are sent in order, and every later one at once.
    void SetServicesReady();
    bool ServicesReady() const { return ready_; }

    const std::deque<Event>& Held() const { return held_; }
    // What was logged lately, sent or not, oldest first: the last kRecent sent, then the held.
    static constexpr size_t kRecent = 256;
    std::vector<Event> Logged() const;
    uint64_t DroppedCount() const { return dropped_; }  // held events dropped for room
    uint64_t SentCount() const { return sent_; }
    // Default: plat::WritableDir() + kFileName, decided at the first send.
    std::string FilePath();
    void SetFilePath(std::string path) { path_ = std::move(path); }

  private:
    void Add(Event e);
    void Send(const Event& e);

    std::deque<Event> held_;
    std::deque<Event> recent_;
    uint64_t dropped_ = 0;
    bool ready_ = false;
    uint64_t sent_ = 0;
    std::string path_;
    bool warned_ = false;
};

}  // namespace QuenfoldSDK
