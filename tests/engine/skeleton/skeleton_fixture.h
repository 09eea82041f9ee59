/*
 * Holds a skeleton description as JSON text and parses it on demand for the tests. Each call to
 * the loader yields a separate object owned by its caller, so a test can keep, share or drop its
 * copy without touching another's. The text itself is constant and is the only thing the tests
 * have in common.
 */
#pragma once
// A small skeleton for the runtime tests: root > body > head, four slots, three skins and three
// animations. Picture paths only: tests resolve them to pictures of their own.
#include <memory>
#include <string>

#include "engine/skeleton/skeleton_data.h"

namespace skeleton_test {

// Tests address bones and slots by position, so the order here is fixed: head is bone 2, BACK is
// slot 0 and SHIRT is slot 2. BACK names no setup attachment, which is why BOW stays hidden until
// asked for. The HEAD attachment has no path, so its name serves as one. Slot colours appear both
// as hex text and as a number array to cover both forms.
inline const char* kFixtureJson = R"({
  "name": "fixture",
  "pixelsPerUnit": 100,
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 2},
    {"name": "head", "parent": "body", "y": 3, "rotation": 10, "scaleX": 2}
  ],
  "slots": [
    {"name": "BACK", "bone": "body"},
    {"name": "TORSO", "bone": "body", "attachment": "TORSO", "color": "ff8040ff"},
    {"name": "SHIRT", "bone": "body", "attachment": "SHIRT"},
    {"name": "HEAD", "bone": "head", "attachment": "HEAD", "color": [1, 1, 1, 0.5]}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "TORSO": {"TORSO": {"path": "Doll/Body/TORSO", "width": 1, "height": 2}},
      "HEAD": {"HEAD": {"width": 2, "height": 2, "y": 0.5}}
    }},
    {"name": "08_Shirt/Tee01", "attachments": {
      "SHIRT": {"SHIRT": {"path": "Doll/08_Shirt/Tee01/SHIRT", "width": 1.2, "height": 1, "color": "00ff00"}}
    }},
    {"name": "08_Shirt/Blouse01", "attachments": {
      "SHIRT": {"SHIRT": {"path": "Doll/08_Shirt/Blouse01/SHIRT", "width": 1.4, "height": 1}},
      "BACK": {"BOW": {"width": 0.5, "height": 0.5}}
    }},
    {"name": "01_Pose/01", "attachments": {
      "TORSO": {"TORSO": {"path": "Doll/Pose01/TORSO", "width": 1, "height": 2.5}}
    }}
  ],
  "animations": {
    "Idle": {"duration": 2, "bones": {
      "head": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 20}, {"time": 2, "value": 0}]}
    }},
    "Wave": {"bones": {
      "body": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 4, "y": 2}],
               "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}
    }, "slots": {
      "SHIRT": {"attachment": [{"time": 0.5, "name": null}, {"time": 0.75, "name": "SHIRT"}],
                "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "000000ff"}]}
    }},
    "Still": {}
  }
})";

inline std::unique_ptr<eng::SkeletonData> LoadFixture() {
    return eng::SkeletonData::LoadText(kFixtureJson, {}, "fixture");
}

}  // namespace skeleton_test
