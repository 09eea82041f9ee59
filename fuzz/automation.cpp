// Automation commands, one a line, against a small fake scene; every answer must print.
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/testing/automation.h"
#include "fuzz_support.h"

namespace {

class Target : public eng::AutomationTarget {
  public:
    // Any path under Home/ exists, so typed paths reach the answers.
    bool Exists(const std::string& p) override { return p.rfind("Home/", 0) == 0; }
    bool Tap(const std::string& p, std::string& error) override {
        if (!Exists(p)) error = "no object at '" + p + "'";
        return Exists(p);
    }
    std::optional<std::string> ReadText(const std::string& p, std::string&) override {
        if (!Exists(p)) return std::nullopt;
        return p.substr(0, p.size() / 2 + 3);  // what was typed, cut as a shown text may be
    }
    std::optional<bool> IsActive(const std::string& p, std::string&) override {
        if (!Exists(p)) return std::nullopt;
        return p.size() % 2 == 0;
    }
    nlohmann::json Describe(const std::string& p) override {
        return {{"path", p}, {"text", p.substr(0, p.size() / 2 + 3)}};
    }
    void StepFrames(int n) override { frame += n; }
    void AdvanceSeconds(double s) override { frame += static_cast<int64_t>(s * 60); }
    int64_t FrameCount() const override { return frame; }
    bool Screenshot(const std::string& file, std::string& error) override {
        error = "could not write '" + file + "'";
        return false;
    }
    nlohmann::json Tree() override { return nlohmann::json::array({"Home", "Home/Play"}); }
    int64_t frame = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    Target target;
    eng::AutomationSession session(target);
    std::istringstream in(std::string(pvfuzz::Text(data, size)));
    std::ostringstream out;
    session.Run(in, out);
    // Every answer is one JSON line.
    std::istringstream answers(out.str());
    for (std::string line; std::getline(answers, line);) {
        if (nlohmann::json::parse(line, nullptr, false).is_discarded()) __builtin_trap();
    }
    return 0;
}
