/*
 * Copies packaged assets into a real folder and reports where they are. CopyOut reads the manifest
 * through the given reader, names the target folder after the version and the manifest's digest,
 * and returns early if that folder carries the completion mark. Otherwise it writes each listed
 * file into a scratch folder, adds the mark last and renames the whole into place. Every early
 * failure goes through one helper, which clears the scratch folder.
 */
#include "engine/AssetCopy.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Digest.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Its presence is the only proof that a folder is whole, so it must be written after all the
// assets.
constexpr const char* kCompleteMark = ".complete";

bool WriteWhole(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk can still fail here. The stream state is
    // therefore tested after the close, not after the write.
    out.close();
    return static_cast<bool>(out);
}

// Removing the scratch folder is best effort: its error is dropped so that the reason reported
// stays the original one.
AssetCopyResult Failed(const fs::path& incoming, std::string why) {
    std::error_code ec;
    fs::remove_all(incoming, ec);
    Log::Error("assets: not copied out: " + why);
    AssetCopyResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::optional<std::string> AssetCopy::ReadWithSdl(const std::string& relativePath) {
    size_t size = 0;
    void* data = SDL_LoadFile(relativePath.c_str(), &size);
    if (!data) return std::nullopt;
    std::string bytes(static_cast<const char*>(data), size);
    SDL_free(data);
    return bytes;
}

// Checks the text only and never touches the disk. "img/a.png" passes, while "/a", "a//b",
// "a/../b" and "c:a" are refused.
bool AssetCopy::IsPackagePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty last part for "img/", so a trailing slash needs its own test.
    return path.back() != '/';
}

AssetCopyResult AssetCopy::CopyOut(const std::string& target, const std::string& version, const Reader& read) {
    const fs::path root(target), incoming = root / ".incoming";
    std::error_code ec;
    // The version becomes part of a single folder name, so even a slash that is fine in a package
    // path is refused.
    if (!IsPackagePath(version) || version.find('/') != std::string::npos)
        return Failed(incoming, "the version \"" + version + "\" is no folder name");
    const auto manifest = read("manifest.txt");
    if (!manifest) return Failed(incoming, "the package has no manifest.txt");
    // The manifest carries each file's digest: an update that changes any asset changes the
    // folder even when the version stays.
    const fs::path folder = root / (version + "-" + Digest::Sha256Hex(*manifest).substr(0, 16));
    // ok with copied left at 0 tells the caller that nothing had to be written.
    if (fs::exists(folder / kCompleteMark, ec)) {
        AssetCopyResult r;
        r.ok = true;
        r.folder = folder.string();
        return r;
    }
    std::vector<std::string> files;
    std::stringstream lines(*manifest);
    std::string line;
    while (std::getline(lines, line)) {
        // Line ends may be CRLF. The carriage return goes before the tab cut, so a line holding
        // only a path is cleaned too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const size_t tab = line.find('\t'); tab != std::string::npos) line.resize(tab);  // the path, before its digest
        if (line.empty()) continue;
        if (!IsPackagePath(line))
            return Failed(incoming, "manifest.txt names \"" + line + "\", which is not a path inside the package");
        // The whole list is checked before anything is written, so one bad line stops the copy
        // before its first file.
        files.push_back(line);
    }
    if (files.empty()) return Failed(incoming, "manifest.txt lists no file");

    // A start killed halfway leaves files here, which would otherwise be renamed along with the
    // new ones.
    fs::remove_all(incoming, ec);
    for (const auto& f : files) {
        const auto bytes = read(f);
        if (!bytes) return Failed(incoming, "the package has no " + f + " (listed in manifest.txt)");
        if (!WriteWhole(incoming / f, *bytes)) return Failed(incoming, "cannot write " + (incoming / f).string());
    }
    if (!WriteWhole(incoming / kCompleteMark, version + "\n")) return Failed(incoming, "cannot write the completion mark");
    // The old folder has to go first, because a directory cannot be renamed onto one that is not
    // empty.
    fs::remove_all(folder, ec);  // an incomplete copy of this version from an earlier start
    fs::rename(incoming, folder, ec);
    if (ec) return Failed(incoming, "cannot move the copy into " + folder.string() + ": " + ec.message());
    // Older versions' copies (only folders this copy made: they carry the completion mark).
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.path() != folder && e.is_directory() && fs::exists(e.path() / kCompleteMark)) fs::remove_all(e.path(), ec);
    Log::Info("assets: " + std::to_string(files.size()) + " files copied out to " + folder.string());
    AssetCopyResult r;
    r.ok = true;
    r.folder = folder.string();
    r.copied = static_cast<int>(files.size());
    return r;
}

}  // namespace engine
