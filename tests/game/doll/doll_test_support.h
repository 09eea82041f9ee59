#pragma once
// Shared pieces of the doll tests: an engine with the catalog and store components, a log
// capture, and a small catalog text builder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_controller.h"

using namespace pellavine;

namespace dolltest {

// Collects log lines while alive.
class LogLines {
  public:
    LogLines() {
        previous_ = eng::log::SetSink([this](eng::LogLevel level, const std::string& line) {
            lines.push_back({level, line});
        });
    }
    ~LogLines() { eng::log::SetSink(previous_); }
    bool Has(eng::LogLevel level, const std::string& text) const {
        for (auto& l : lines)
            if (l.first == level && l.second == text) return true;
        return false;
    }
    std::vector<std::pair<eng::LogLevel, std::string>> lines;

  private:
    eng::log::Sink previous_;
};

// One line per item: {"itemName": name, ...}. Keeps tests readable.
struct ItemSpec {
    std::string name;
    int cost = 0;
    bool isDefault = false;
    std::vector<std::string> colors = {};
    std::string posCell = "NONE";
    bool isShow = true;
};
struct CategorySpec {
    std::string name;
    std::vector<ItemSpec> items;
    bool isShow = true;
};
std::string CatalogText(const std::vector<CategorySpec>& cats);

// The shipped default catalog text (from the source tree).
std::string ShippedCatalogText();

// A rig of plain shapes for the doll tests. Every non-colour item of `catalog` has a skin with one
// attachment "ITEM" in the slot "<category name>" whose path is the skin name, so a slot's
// attachment path tells which item it shows. The pose skins put "POSE" on slot "BODY" (path
// = pose skin name). The colour slots (HEAD, TORSO, Blush, NeckSD, the hair slots, ...) show
// setup attachments of the default skin in the setup colour kSetupColor.
inline const eng::Color kSetupColor{0.5f, 0.25f, 0.75f, 1};
std::string FixtureRigText(const std::vector<CategoryData>& catalog);

// An engine with a store and, when `catalog` is given, a catalog controller that wakes on it.
class DollWorld {
  public:
    explicit DollWorld(const std::string* catalog = nullptr);
    ~DollWorld();
    void Frame() {
        clock.Advance(1.0 / 60);
        engine->Tick();
    }
    CategoryController* AddCatalog(const std::string& text);
    // A doll on the fixture rig of the live catalog (Start runs on the next frame).
    CharacterController* AddDoll(bool isGetDataMain = false);
    // Item path shown by a slot, or "" when it shows nothing.
    std::string Shown(const std::string& slot) const;
    eng::Color SlotColor(const std::string& slot) const;

    std::string storeDir;  // a fresh preference store per world
    eng::ManualClock clock;
    std::unique_ptr<eng::Engine> engine;
    DataBaseManager* db = nullptr;
    CategoryController* catalog = nullptr;
    CharacterController* doll = nullptr;
    eng::SkeletonAnimation* dollSkeleton = nullptr;
    std::vector<std::unique_ptr<eng::SkeletonData>>
        rigs;  // one per doll, kept while the dolls live
};

}  // namespace dolltest
