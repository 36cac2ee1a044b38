/*
 * Reads the game's read-only files by relative path from one replaceable source: a real folder, a
 * package opened through SDL, or a map in memory. Read, Exists, List and Open check the path first
 * and then ask the current source, so the sources themselves rely on that check. Open reads the
 * file whole and hands the bytes to an SDL stream that owns them. Use swaps the source and raises
 * a version number, by which a caller can tell that what it loaded came from an earlier one.
 */
#include "engine/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---- an SDL stream over bytes it owns ----

struct OwnedBytes {
    std::string bytes;
    // Stays between 0 and bytes.size(): seeking refuses anything else and reading stops at the
    // end. BytesRead's subtraction depends on it.
    Sint64 at = 0;
};

// Valid only for streams made by StreamOver, which stores the pointer here.
OwnedBytes* Bytes(SDL_RWops* rw) { return static_cast<OwnedBytes*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL BytesSize(SDL_RWops* rw) { return static_cast<Sint64>(Bytes(rw)->bytes.size()); }

// With 10 bytes, RW_SEEK_END and -4 gives position 6. Position 10, the end itself, is allowed; 11
// fails with -1 and leaves the position where it was.
Sint64 SDLCALL BytesSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    OwnedBytes* b = Bytes(rw);
    const auto size = static_cast<Sint64>(b->bytes.size());
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? b->at : size;
    const Sint64 to = from + offset;
    if (to < 0 || to > size) return SDL_SetError("asset stream: seek out of the file");
    b->at = to;
    return to;
}

size_t SDLCALL BytesRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    OwnedBytes* b = Bytes(rw);
    if (size == 0) return 0;
    const auto left = static_cast<size_t>(static_cast<Sint64>(b->bytes.size()) - b->at);
    // Only whole items are read: with 10 bytes left, size 4 and count 3, this gives 2 items and
    // leaves 2 bytes unread. Dividing instead of multiplying count by size also avoids an
    // overflow, and needs the check for size 0 above.
    const size_t n = std::min(count, left / size);
    std::memcpy(out, b->bytes.data() + b->at, n * size);
    b->at += static_cast<Sint64>(n * size);
    return n;
}

size_t SDLCALL BytesWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("asset stream: assets are read only");
    return 0;
}

int SDLCALL BytesClose(SDL_RWops* rw) {
    // The bytes go first, because the pointer to them is inside the stream that SDL_FreeRW
    // releases.
    delete Bytes(rw);
    SDL_FreeRW(rw);
    return 0;
}

// The stream owns the bytes until SDL_RWclose reaches BytesClose. Returns null when SDL cannot
// allocate the stream.
SDL_RWops* StreamOver(std::string bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = BytesSize;
    rw->seek = BytesSeek;
    rw->read = BytesRead;
    rw->write = BytesWrite;
    rw->close = BytesClose;
    rw->hidden.unknown.data1 = new OwnedBytes{std::move(bytes), 0};
    return rw;
}

// The names of the files directly in `folder` among `paths` (all of one source's paths).
std::vector<std::string> NamesIn(const std::string& folder, const std::vector<std::string>& paths) {
    // The slash keeps "img" from matching "image/c.png". For "img", the path "img/a.png" gives
    // "a.png", while "img/ui/b.png" is left out because another slash follows the prefix. An empty
    // folder lists the top-level files.
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    std::vector<std::string> out;
    for (const auto& p : paths)
        if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 &&
            p.find('/', prefix.size()) == std::string::npos)
            out.push_back(p.substr(prefix.size()));
    std::sort(out.begin(), out.end());
    return out;
}

// ---- the sources ----

class FolderSource final : public AssetSource {
public:
    explicit FolderSource(std::string dir) : dir_(std::move(dir)) {}

    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override {
        const fs::path file = Full(path);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return std::nullopt;
        // The size is checked before anything is allocated. An empty file gives an empty string,
        // which is different from no result.
        const auto size = fs::file_size(file, ec);
        if (ec || size > maxBytes) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string out(static_cast<size_t>(size), '\0');
        if (!in.read(out.data(), static_cast<std::streamsize>(size))) return std::nullopt;
        return out;
    }
    bool Exists(const std::string& path) override {
        std::error_code ec;
        return fs::is_regular_file(Full(path), ec);
    }
    std::vector<std::string> List(const std::string& folder) override {
        std::vector<std::string> out;
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty list instead of an
        // exception.
        for (const auto& e : fs::directory_iterator(Full(folder), ec))
            if (e.is_regular_file(ec)) out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting gives the same order as the other sources.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string Describe(const std::string& path) const override { return Full(path).string(); }

private:
    fs::path Full(const std::string& path) const {
        // An empty dir_ is looked up on each call, so a later SetAssetPath takes effect without a
        // new source. A path starting with "/" would replace the folder in this join, which
        // IsAssetPath rules out for Read, Exists and List.
        return fs::path(dir_.empty() ? Application::assetPath() : dir_) / fs::path(path);
    }
    std::string dir_;
};

class PackageSource final : public AssetSource {
public:
    explicit PackageSource(std::string root) : root_(std::move(root)) {}

    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override {
        if (!Listed(path)) return std::nullopt;
        SDL_RWops* rw = SDL_RWFromFile(Full(path).c_str(), "rb");
        if (!rw) return std::nullopt;
        std::optional<std::string> out;
        const Sint64 size = SDL_RWsize(rw);
        if (size >= 0 && static_cast<std::uint64_t>(size) <= maxBytes) {
            std::string bytes(static_cast<size_t>(size), '\0');
            // Asking for one item of the full size returns 1 only when every byte arrived. Size 0
            // is let through first, since reading nothing returns 0 items.
            if (size == 0 || SDL_RWread(rw, bytes.data(), static_cast<size_t>(size), 1) == 1) out = std::move(bytes);
        }
        SDL_RWclose(rw);
        return out;
    }
    bool Exists(const std::string& path) override {
        if (!Listed(path)) return false;
        // Opened even when listed, because the manifest may name a file that the package does not
        // hold.
        SDL_RWops* rw = SDL_RWFromFile(Full(path).c_str(), "rb");
        if (!rw) return false;
        SDL_RWclose(rw);
        return true;
    }
    std::vector<std::string> List(const std::string& folder) override { return NamesIn(folder, Manifest()); }
    std::string Describe(const std::string& path) const override { return root_.empty() ? "the package's " + path : Full(path); }

private:
    std::string Full(const std::string& path) const { return root_.empty() ? path : root_ + "/" + path; }
    // The package's files are those its manifest lists (a folder is no file, whatever SDL opens);
    // a package without a manifest is read by whatever SDL finds.
    bool Listed(const std::string& path) {
        // Answered before Manifest() is called, as Manifest() itself reads this path through Read,
        // and the manifest need not list itself.
        if (path == "manifest.txt") return true;
        const auto& listed = Manifest();
        // The binary search relies on Manifest() having sorted the list.
        return listed.empty() || std::binary_search(listed.begin(), listed.end(), path);
    }
    // The package's paths, as its manifest lists them (read once).
    const std::vector<std::string>& Manifest() {
        if (manifestRead_) return manifest_;
        // Set before the read, so a missing manifest is tried and warned about only once.
        manifestRead_ = true;
        const auto text = Read("manifest.txt", kMaxAssetBytes);
        if (!text) {
            Log::Warning("assets: the package has no manifest.txt; its folders list nothing");
            return manifest_;
        }
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The line "img/a.png", a tab and a digest gives "img/a.png"; without a tab, find
            // gives npos and the whole line is the path.
            const std::string path = line.substr(0, line.find('\t'));
            if (path.empty()) continue;
            if (Assets::IsAssetPath(path))
                manifest_.push_back(path);
            else
                Log::Warning("assets: the package's manifest names \"" + path + "\", which is no path inside it; ignored");
        }
        std::sort(manifest_.begin(), manifest_.end());
        return manifest_;
    }
    std::string root_;
    std::vector<std::string> manifest_;
    bool manifestRead_ = false;
};

class MemorySource final : public AssetSource {
public:
    explicit MemorySource(std::map<std::string, std::string> files) : files_(std::move(files)) {
        // Walks the member, as the parameter has been moved from. The files do not change
        // afterwards, so the two stay in step.
        for (const auto& [path, bytes] : files_) paths_.push_back(path);
    }
    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override {
        auto it = files_.find(path);
        if (it == files_.end() || it->second.size() > maxBytes) return std::nullopt;
        return it->second;
    }
    bool Exists(const std::string& path) override { return files_.count(path) > 0; }
    std::vector<std::string> List(const std::string& folder) override { return NamesIn(folder, paths_); }
    std::string Describe(const std::string& path) const override { return "memory:" + path; }

private:
    std::map<std::string, std::string> files_;
    std::vector<std::string> paths_;
};

// Returned by reference so that Use can replace the pointer. It starts as the application's asset
// folder and is never null.
std::shared_ptr<AssetSource>& TheSource() {
    static std::shared_ptr<AssetSource> source = std::make_shared<FolderSource>(std::string());
    return source;
}
std::uint64_t g_version = 1;

}  // namespace

namespace Assets {

bool IsAssetPath(const std::string& path) {
    // The trailing slash needs its own test, because getline yields no empty last part for "img/".
    // The loop below catches "img//a.png" and "img/../a.png".
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos) return false;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

// A refused path, a missing file and one larger than maxBytes all give the same empty result.
std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) {
    if (!IsAssetPath(path)) return std::nullopt;
    return TheSource()->Read(path, maxBytes);
}

bool Exists(const std::string& path) { return IsAssetPath(path) && TheSource()->Exists(path); }

std::vector<std::string> List(const std::string& folder) {
    // The empty name means the top folder, though IsAssetPath refuses it as a file path.
    if (!folder.empty() && !IsAssetPath(folder)) return {};
    return TheSource()->List(folder);
}

std::string Describe(const std::string& path) { return TheSource()->Describe(path); }

SDL_RWops* Open(const std::string& path) {
    auto bytes = Read(path);
    if (!bytes) {
        SDL_SetError("no asset %s", path.c_str());
        return nullptr;
    }
    // Moved rather than copied, so a large asset is held in memory once.
    return StreamOver(std::move(*bytes));
}

// Null brings back the application's asset folder. The version rises on each call, even when the
// same source is passed again.
void Use(std::shared_ptr<AssetSource> source) {
    TheSource() = source ? std::move(source) : std::make_shared<FolderSource>(std::string());
    ++g_version;
}

std::uint64_t Version() { return g_version; }

// Refers to the slot itself, so it follows the next Use; copy the pointer to keep a source and put
// it back later.
const std::shared_ptr<AssetSource>& Current() { return TheSource(); }

std::shared_ptr<AssetSource> Folder(const std::string& dir) { return std::make_shared<FolderSource>(dir); }
std::shared_ptr<AssetSource> Package(const std::string& root) { return std::make_shared<PackageSource>(root); }
std::shared_ptr<AssetSource> Memory(std::map<std::string, std::string> files) {
    return std::make_shared<MemorySource>(std::move(files));
}

}  // namespace Assets

}  // namespace engine
