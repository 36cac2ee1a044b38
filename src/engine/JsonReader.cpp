/*
 * Refuses oversized or deeply nested JSON text before parsing, by comparing its length and then
 * scanning its brackets once.
 */
#include "engine/JsonReader.h"

#include <algorithm>

namespace engine {

int JsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

std::string JsonBoundError(std::string_view text, size_t maxBytes, int maxDepth) {
    // Size goes first so that an oversized text is not scanned; a depth equal to maxDepth passes.
    if (text.size() > maxBytes) return "is larger than " + std::to_string(maxBytes) + " bytes";
    if (JsonNestingDepth(text) > maxDepth) return "nests deeper than " + std::to_string(maxDepth) + " levels";
    return {};
}

}  // namespace engine
