#include "engine/Clipboard.h"

#include <SDL.h>

namespace engine {

namespace {
std::string& OwnCopy() {
    static std::string text;
    return text;
}
// The system's clipboard is there only with a video driver that has one (not SDL's dummy driver).
bool SystemClipboard() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
    OwnCopy() = text;
    if (SystemClipboard()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText() {
    if (SystemClipboard() && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string out = t ? t : "";
        SDL_free(t);
        return out;
    }
    return OwnCopy();
}

void Clipboard::Clear() { OwnCopy().clear(); }

}  // namespace engine
