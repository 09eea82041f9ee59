#pragma once
// A guard to run before parsing outside JSON: the parser recurses once per nesting level, so a
// hostile text of thousands of '[' must be turned away first.
//   if (!eng::JsonNestingWithin(text, 64)) return fail("nested too deep");
#include <string_view>

namespace eng {

// True when arrays and objects (counted outside strings) nest at most `maxDepth` deep.
bool JsonNestingWithin(std::string_view text, int maxDepth);

}  // namespace eng
