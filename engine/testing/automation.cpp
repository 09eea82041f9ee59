/*
 * Answers JSON commands, one per line, by calling an AutomationTarget. Run reads the lines and
 * hands each to Handle, which parses it within the size and depth limits and passes objects to
 * Dispatch, where the verb selects the target call. Failures travel back as ordinary answers with
 * "ok" false and an "error" text, including exceptions derived from std::exception thrown while
 * dispatching. The only state the session changes is quit_, which "quit" sets and which ends Run's
 * loop.
 */
#include "engine/testing/automation.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"

namespace eng {

namespace {
using nlohmann::json;

json Error(std::string text) {
    return json{{"ok", false}, {"error", std::move(text)}};
}
json Ok() {
    return json{{"ok", true}};
}

// Reads a required string field; fills an error answer when missing or of the wrong type.
bool StringField(const json& cmd, const char* name, std::string& out, json& err) {
    auto it = cmd.find(name);
    if (it == cmd.end()) {
        err = Error(std::string("missing field '") + name + "'");
        return false;
    }
    if (!it->is_string()) {
        err = Error(std::string("field '") + name + "' must be a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Returns true only when a finite number was read. An absent optional field returns false but
// leaves err null and `out` at the caller's default, so callers test err.is_null() to tell it from
// a bad value.
bool NumberField(const json& cmd, const char* name, double& out, json& err, bool required) {
    auto it = cmd.find(name);
    if (it == cmd.end()) {
        if (required) err = Error(std::string("missing field '") + name + "'");
        return false;
    }
    if (!it->is_number()) {
        err = Error(std::string("field '") + name + "' must be a number");
        return false;
    }
    out = it->get<double>();
    if (!std::isfinite(out)) {
        err = Error(std::string("field '") + name + "' must be finite");
        return false;
    }
    return true;
}
}  // namespace

json AutomationSession::Handle(const std::string& line) {
    std::string why;
    std::optional<json> cmd =
        ReadJson(line, "automation command", {kMaxLineBytes, kMaxDepth}, &why, /*quiet=*/true);
    if (!cmd) return Error(why == "not JSON" ? why : "command refused: " + why);
    if (!cmd->is_object()) return Error("a command is a JSON object");
    // Target calls run inside this block too, so one failing command gets an error answer and the
    // session goes on.
    try {
        return Dispatch(*cmd);
    } catch (const std::exception& ex) {
        return Error(std::string("command failed: ") + ex.what());
    }
}

json AutomationSession::Dispatch(const json& cmd) {
    json err;
    std::string verb;
    if (!StringField(cmd, "cmd", verb, err)) return err;

    if (verb == "quit") {
        quit_ = true;
        return Ok();
    }
    if (verb == "tree") return json{{"ok", true}, {"tree", target_.Tree()}};
    if (verb == "step") {
        double frames = 1;
        // Without "frames", err stays null and one frame is stepped; "frames":"x" fills err and is
        // returned.
        if (!NumberField(cmd, "frames", frames, err, false) && !err.is_null()) return err;
        // The range is checked while the value is still a double, because converting one that
        // doesn't fit an int is undefined. 0 is accepted, 2.5 is refused since its floor is 2.
        if (frames < 0 || frames > kMaxStepFrames || frames != std::floor(frames)) {
            return Error("'frames' must be a whole number from 0 to " +
                         std::to_string(kMaxStepFrames));
        }
        target_.StepFrames(static_cast<int>(frames));
        return json{{"ok", true}, {"frame", target_.FrameCount()}};
    }
    if (verb == "advance") {
        double seconds = 0;
        if (!NumberField(cmd, "seconds", seconds, err, true)) return err;
        if (seconds < 0 || seconds > kMaxAdvanceSeconds) return Error("'seconds' out of range");
        target_.AdvanceSeconds(seconds);
        return json{{"ok", true}, {"frame", target_.FrameCount()}};
    }
    if (verb == "screenshot") {
        std::string file;
        if (!StringField(cmd, "path", file, err)) return err;
        std::string why;
        if (!target_.Screenshot(file, why)) return Error(why.empty() ? "screenshot failed" : why);
        return json{{"ok", true}, {"path", file}};
    }

    // The rest name an object.
    std::string path;
    // The verb is checked before the path, so an unknown one is reported as such and not as a
    // missing field. A new verb that takes a path must be listed here and handled above the
    // wait_until code, which takes whatever is left.
    if (verb == "find" || verb == "tap" || verb == "text" || verb == "active" ||
        verb == "wait_until") {
        if (!StringField(cmd, "path", path, err)) return err;
    } else {
        return Error("unknown command '" + verb + "'");
    }

    std::string why;
    if (verb == "find") {
        // Describe has no way to report an error, so a missing object is caught first.
        if (!target_.Exists(path)) return Error("no object at '" + path + "'");
        json out = target_.Describe(path);
        out["ok"] = true;
        return out;
    }
    if (verb == "tap") {
        if (!target_.Tap(path, why)) return Error(why.empty() ? "tap failed" : why);
        return Ok();
    }
    if (verb == "text") {
        auto t = target_.ReadText(path, why);
        // Only nullopt is a failure; an object showing an empty string answers ok with "text"
        // empty.
        if (!t) return Error(why.empty() ? "no text at '" + path + "'" : why);
        return json{{"ok", true}, {"text", *t}};
    }
    if (verb == "active") {
        auto a = target_.IsActive(path, why);
        // An inactive object is still a successful answer, with "active" false; the error is for a
        // state that could not be read.
        if (!a) return Error(why.empty() ? "no object at '" + path + "'" : why);
        return json{{"ok", true}, {"active", *a}};
    }
    // wait_until: step frames until the object at `path` is active, at most `frames` frames.
    double limit = 600;
    if (!NumberField(cmd, "frames", limit, err, false) && !err.is_null()) return err;
    if (limit < 0 || limit > kMaxStepFrames) return Error("'frames' out of range");
    // The state is checked before the first step and again after each one: with a limit of 2 it is
    // read at i = 0, 1 and 2 around two steps. An object already active answers "frames" 0. A
    // failed read counts as not active yet, so the path may start to match while waiting.
    for (int i = 0;; ++i) {
        std::string ignored;
        auto a = target_.IsActive(path, ignored);
        if (a && *a) return json{{"ok", true}, {"frames", i}, {"frame", target_.FrameCount()}};
        if (i >= static_cast<int>(limit)) break;
        target_.StepFrames(1);
    }
    return Error("'" + path + "' not active within " + std::to_string(static_cast<int>(limit)) +
                 " frames");
}

void AutomationSession::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        // Blank lines get no answer; "\r" is in the set so that an empty line with a CRLF ending
        // counts as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // What the target reports (object names, texts) need not be valid UTF-8; the answer is
        // printed with such bytes replaced rather than thrown on.
        out << Handle(line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        // A controlling program may wait for this answer before sending its next command, so it
        // must not stay in the buffer.
        out.flush();
    }
}

}  // namespace eng
