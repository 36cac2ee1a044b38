#pragma once
// Assets that are not files (a phone's APK) copied out into a real folder once per version, so
// the game can read them with file streams like everywhere else.
//
// The package carries `manifest.txt`: one relative path per line, optionally followed by a tab and
// the file's digest (made by cmake/AssetManifest.cmake from `assets/`). The copy goes to
// `<target>/<version>-<digest of the manifest>/`, so an update whose assets changed copies again
// even under the same version; it is written
// first into `<target>/.incoming/` and renamed when every file is there, so a start killed halfway
// copies again next time and never reads half a folder. Older versions' complete copies in
// `<target>` are removed after a complete copy; give it a folder of its own.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct AssetCopyResult {
    bool ok = false;
    std::string folder;  // the version's folder (set the asset path to it), when ok
    int copied = 0;      // files copied by this call (0: the folder was already complete)
    std::string error;   // why not, when not ok
};

class AssetCopy {
public:
    // Reads one packaged file whole; none when it is missing or unreadable.
    using Reader = std::function<std::optional<std::string>(const std::string& relativePath)>;

    // SDL_RWFromFile on each path: on Android it reads the APK's assets.
    static std::optional<std::string> ReadWithSdl(const std::string& relativePath);

    // Copies what `manifest.txt` lists into `<target>/<version>-<digest>/` unless that folder is
    // complete (then only the manifest is read).
    static AssetCopyResult CopyOut(const std::string& target, const std::string& version, const Reader& read = ReadWithSdl);

    // A manifest line names a file inside the package: relative, no "..", no "\" and no empty part.
    static bool IsPackagePath(const std::string& path);
};

}  // namespace engine
