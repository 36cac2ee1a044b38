#pragma once
// The system clipboard for text: what a player shares goes there, and a code a friend sent is
// read from there. With a window the system's clipboard (SDL); without one (headless runs, tests)
// a clipboard of the program's own, so the game behaves the same.
#include <string>

namespace engine {

class Clipboard {
public:
    static void SetText(const std::string& text);
    // The clipboard's text; empty when it holds none.
    static std::string GetText();
    // Forgets the program's own copy (tests).
    static void Clear();
};

}  // namespace engine
