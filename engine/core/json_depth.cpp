/*
 * Scans the text once, counting open brackets outside strings, and gives up at the first one past
 * the limit; it does not check that brackets match.
 */
#include "engine/core/json_depth.h"

namespace eng {

bool JsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"')
            inString = true;
        else if (ch == '{' || ch == '[') {
            // With maxDepth 2, the third '[' of "[[[" ends the scan.
            if (++depth > maxDepth) return false;
        } else if (ch == '}' || ch == ']')
            --depth;
    }
    return true;
}

}  // namespace eng
