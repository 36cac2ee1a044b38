// Where the device keeps its "reduce motion" preference.
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

// POSIX expects the program to declare this itself; AskGnome() passes it on so the child gets the
// same environment.
extern char** environ;
#endif

namespace engine {
namespace {

struct MotionState {
    // Empty means the preference is unknown, which callers can tell apart from a definite "no".
    std::optional<bool> prefers;
};

MotionState& TheMotionState() {
    static MotionState s;
    return s;
}

#ifdef __EMSCRIPTEN__

std::optional<bool> AskDevice() {
    // JavaScript, not C++: clang-format would split its operators.
    // clang-format off
    const int r = EM_ASM_INT({
        if (typeof window === 'undefined' || !window.matchMedia) return -1;
        return window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    });
    // clang-format on
    if (r < 0) return std::nullopt;
    return r == 1;
}

#else

// "true" / "false" as GNOME and GTK write them; anything else tells nothing.
std::optional<bool> AnimationsEnabled(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// gsettings get org.gnome.desktop.interface enable-animations, run directly (no shell) with a
// fixed argument list; its error output is dropped (no GNOME schema on other desktops).
std::optional<bool> AskGnome() {
    // out[0] is the read end kept by this process, out[1] the write end that becomes the child's
    // standard output.
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char a0[] = "gsettings", a1[] = "get", a2[] = "org.gnome.desktop.interface", a3[] = "enable-animations";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "gsettings", &actions, nullptr, argv, environ);
    // After this the parent must also close its own write end: while that stays open, the read
    // loop would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return std::nullopt;  // no gsettings here
    }
    std::string text;
    char buf[128];
    // Stops at end of file, on a read error or once at least 256 bytes are held; the expected
    // answer is one short word.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0 && text.size() < 256;) text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    // Collects the child so it does not remain a zombie, and waits again if a signal interrupts
    // the call.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A failed command counts as no answer, which lets AskDevice() go on to the GTK file.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return AnimationsEnabled(text);
}

// gtk-enable-animations in $XDG_CONFIG_HOME/gtk-3.0/settings.ini (or ~/.config/...).
std::optional<bool> AskGtk() {
    std::string dir;
    // A variable that is set but empty is treated like an unset one.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        dir = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        dir = std::string(h) + "/.config";
    else
        return std::nullopt;
    std::ifstream in(dir + "/gtk-3.0/settings.ini");
    std::string line;
    const std::string key = "gtk-enable-animations";
    // The first line that starts with the key and has an equals sign decides, whatever section it
    // is in. For "gtk-enable-animations = 0" the text " 0" is passed on, trimmed and read as
    // false.
    while (in && std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        return AnimationsEnabled(line.substr(eq + 1));
    }
    return std::nullopt;
}

std::optional<bool> AskDevice() {
    std::optional<bool> animations = AskGnome();
    if (!animations) animations = AskGtk();
    if (!animations) return std::nullopt;
    // The desktop setting says whether animations are on, the opposite of the question asked here:
    // animations false gives reduced motion true.
    return !*animations;
}

#endif

}  // namespace

std::optional<bool> Application::prefersReducedMotion() { return TheMotionState().prefers; }

void Application::AskDeviceMotionPreference() {
    // Replaces the stored value even when the device gives no answer, so a value from
    // SetPrefersReducedMotion() lasts only if set afterwards.
    TheMotionState().prefers = AskDevice();
    if (TheMotionState().prefers)
        Log::Info(std::string("device prefers reduced motion: ") + (*TheMotionState().prefers ? "yes" : "no"));
}

void Application::SetPrefersReducedMotion(std::optional<bool> prefers) { TheMotionState().prefers = prefers; }

}  // namespace engine
