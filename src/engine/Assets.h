#pragma once
// The one way the game reads its own files: everything under the asset folder (settings and
// catalogues, pictures and their sprite list, sounds, term tables, the fonts a package carries),
// named by their path inside it ("art/cell_red.png", "Localization/English.json").
//
// Where the files are is the platform's business, chosen once at start-up (Assets::Use):
//   a folder       the desktop's asset folder (--assets, Application::assetPath()) and the page's
//                  preloaded file system: Assets::Folder()
//   a package      a phone's APK, whose assets are no files: SDL's file functions read them from
//                  the package on Android, the package's manifest.txt lists them: Assets::Package()
//   memory         tests: Assets::Memory()
// Nothing else opens an asset with a file stream, a file path or a folder listing.
#include <SDL_rwops.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The largest asset read whole (the music is about 1.4 MB).
inline constexpr std::size_t kMaxAssetBytes = std::size_t{64} << 20;

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole file; none when there is none or it is larger than `maxBytes`.
    virtual std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // The names of the files directly in `folder` ("Localization": "Chinese.json", ...), sorted.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
    // Where `path` is, for log lines.
    virtual std::string Describe(const std::string& path) const = 0;
};

namespace Assets {

// A path names a file inside the assets: relative, no "..", no "\" and no empty part. Every
// call below refuses any other path (it reads as missing).
bool IsAssetPath(const std::string& path);

std::optional<std::string> Read(const std::string& path, std::size_t maxBytes = kMaxAssetBytes);
bool Exists(const std::string& path);
std::vector<std::string> List(const std::string& folder);
std::string Describe(const std::string& path);
// The file as an SDL stream (for SDL_image, SDL_mixer and SDL_ttf), which owns what it reads:
// close it with SDL_RWclose or hand it over with the library's `freesrc`. nullptr when missing.
SDL_RWops* Open(const std::string& path);

// From now on every asset is read from `source`; none: the folder at Application::assetPath().
void Use(std::shared_ptr<AssetSource> source);
const std::shared_ptr<AssetSource>& Current();
// Raised by every Use: caches of what was read (pictures, sizes) start again when it changes.
std::uint64_t Version();

// The folder at `dir`; empty: the folder at Application::assetPath() whenever a file is read.
std::shared_ptr<AssetSource> Folder(const std::string& dir = {});
// A package read through SDL's file functions: `root` + "/" + path ("" on a phone: SDL then reads
// the APK's assets), listed by the package's `manifest.txt` (one path per line, optionally a tab
// and the file's digest: cmake/AssetManifest.cmake). A package without a manifest lists nothing.
std::shared_ptr<AssetSource> Package(const std::string& root = {});
// Files in memory, by path.
std::shared_ptr<AssetSource> Memory(std::map<std::string, std::string> files);

}  // namespace Assets

}  // namespace engine
