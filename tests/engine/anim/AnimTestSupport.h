#pragma once
// Figures for the animation tests: the small two-bone figure of docs/skeleton-format.md's worked example,
// with a few more animations, and a helper that writes its picture so the atlas can be built.
#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"

namespace anim_test {

// "tiny": root, arm (at (100, 0), turned 90°), slot "hand" showing "open" (20×10) or "fist" (10×10).
// Animations: "wave" 1 s (arm 0→90°, hand shows nothing from 0.5, event "whoosh" at 0.25),
// "lift" 2 s (arm translate y 0→40 linearly, events "start" at 0 and "top" at 2),
// "clench" 0.5 s (hand shows "fist" from 0, colour to half transparent red at 0.5, arm scale x 1→2).
inline const char* kTinyJson = R"({
  "skeleton": { "name": "tiny", "format": 1, "pixelsPerUnit": 100, "images": "images/",
                "x": 90, "y": 45, "width": 20, "height": 10 },
  "bones": [
    { "name": "root", "parent": null, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0 },
    { "name": "arm", "parent": "root", "x": 100, "y": 0, "rotation": 90, "scaleX": 1, "scaleY": 1, "length": 50 }
  ],
  "slots": [ { "name": "hand", "bone": "arm", "attachment": "open", "color": "FFFFFFFF" } ],
  "skins": {
    "default": { "hand": {
      "open": { "image": "hand", "x": 50, "y": 0, "rotation": -90, "scaleX": 1, "scaleY": 1, "width": 20, "height": 10 },
      "fist": { "image": "fist", "x": 50, "y": 0, "rotation": -90, "scaleX": 1, "scaleY": 1, "width": 10, "height": 10 } } },
    "mitten": { "hand": {
      "open": { "image": "mitten", "x": 52, "y": 0, "rotation": -90, "scaleX": 1, "scaleY": 1, "width": 20, "height": 10 } } }
  },
  "animations": {
    "wave": { "duration": 1,
              "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } },
              "slots": { "hand": { "attachment": [ { "time": 0.5, "name": null } ] } },
              "events": [ { "time": 0.25, "name": "whoosh" } ] },
    "lift": { "duration": 2,
              "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2, "x": 0, "y": 40 } ] } },
              "events": [ { "time": 0, "name": "start" }, { "time": 2, "name": "top" } ] },
    "clench": { "duration": 0.5,
                "bones": { "arm": { "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 0.5, "x": 2, "y": 1 } ] } },
                "slots": { "hand": { "attachment": [ { "time": 0, "name": "fist" } ],
                                     "color": [ { "time": 0, "rgba": "FFFFFFFF" }, { "time": 0.5, "rgba": "FF000080" } ] } } }
  }
})";

inline std::shared_ptr<engine::SkeletonData> Tiny(const std::string& folder = "") {
    engine::SkeletonData::LoadError error;
    auto d = engine::SkeletonData::Parse(kTinyJson, folder, &error);
    if (!d) ADD_FAILURE() << error.message;
    return d;
}

}  // namespace anim_test
