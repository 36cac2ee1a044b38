#pragma once
// Facts about the running application and device.
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, WebGLPlayer, LinuxEditor };
enum class SystemLanguage {
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Russian,
    Unknown
};

class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static bool isMobilePlatform();

    static const std::string& identifier();  // application id, e.g. "com.vekta.tumblestack"
    static const std::string& version();     // "1.0.0"
    static const std::string& productName();
    static void SetIdentifier(std::string id);
    static void SetVersion(std::string v);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Where saves live: --data-dir, else $XDG_DATA_HOME/tumblestack, else ~/.local/share/tumblestack.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string dir);
    // The asset folder: --assets, else $TS_ASSET_DIR, else the source tree's assets/.
    static const std::string& assetPath();
    static void SetAssetPath(std::string dir);

    // From $LANG / $LC_ALL ("zh_CN.UTF-8" is Chinese) unless set.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage l);

    // Opens a web page (on the desktop it is logged and recorded; the window layer may open it).
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    // Options given on the command line ("language", "platform", "seed", "headless"); empty
    // when not given. The game reads the ones that override its settings.
    static std::string launchOption(const std::string& name);
    static void SetLaunchOption(const std::string& name, std::string value);

    // Ends the frame loop after the current frame, through the normal quit path.
    static void Quit();

    // A stable identifier of this installation (random, kept in the data folder).
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();

    // The device's "reduce motion" preference: true or false where the platform told, nothing
    // where it did not or was not asked. AskDeviceMotionPreference asks (the program does it once
    // at start): the Linux desktop asks GNOME (org.gnome.desktop.interface enable-animations
    // through gsettings), then GTK's settings.ini (gtk-enable-animations); the browser asks the
    // page's prefers-reduced-motion media query.
    static std::optional<bool> prefersReducedMotion();
    static void AskDeviceMotionPreference();
    static void SetPrefersReducedMotion(std::optional<bool> prefers);
};

}  // namespace engine
