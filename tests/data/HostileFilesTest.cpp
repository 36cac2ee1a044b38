// Hostile entries in the data folder: FIFOs, links out of it, folders, oversized and deeply
// nested files under the names the game reads and writes; failing writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/DataFields.h"
#include "data/DataSingleton.h"
#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"

using namespace VektaFramework;
namespace fs = std::filesystem;

namespace {

// The default of 7 differs from the 1 in the oversized file and from the 8 saved later, so reading
// 7 proves that the defaults were used.
class HostileRecord : public DataBase {
    TS_DATA_RECORD(HostileRecord)
public:
    int count = 7;
    template <class V>
    void VisitFields(V& v) {
        v("count", count);
    }
};
TS_DATA_RECORD_IMPL(HostileRecord)

class HostileManager : public DataSingleton<HostileManager, HostileRecord> {
public:
    std::shared_ptr<HostileRecord> Default() override { return std::make_shared<HostileRecord>(); }
};

// Collects log messages for as long as it lives, with the console muted. Levels from Error upwards
// go to errors and exactly Info goes to infos; others are dropped. The sink holds this object's
// address, so the destructor must remove it before the vectors go away.
struct HostileLog {
    std::vector<std::string> errors, infos;
    int id;
    HostileLog() {
        id = engine::Log::AddSink([this](engine::LogLevel l, std::string_view m) {
            if (l >= engine::LogLevel::Error)
                errors.emplace_back(m);
            else if (l == engine::LogLevel::Info)
                infos.emplace_back(m);
        });
        engine::Log::SetConsole(false);
    }
    ~HostileLog() {
        engine::Log::RemoveSink(id);
        engine::Log::SetConsole(true);
    }
};

// Reads through links, and gives an empty text when the file can't be opened.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file outside the data folder that a link in it points at; it must never change.
struct Outside {
    fs::path path;
    // The path is the data folder's own name with a suffix, which makes the file a sibling of the
    // folder, not an entry in it.
    explicit Outside(const engine::Driver& d) : path(d.dataDir() + "-outside.txt") { Put(path, "precious"); }
    ~Outside() { fs::remove(path); }
    bool Untouched() const { return Slurp(path) == "precious"; }
};

// Each case plants one bad entry under the record's file name, loads the record, then saves it.
// Loading must log an error and fall back to the defaults, and saving must put a regular file in
// the entry's place.
TEST(HostileFilesTest, ARecordNameHoldingSomethingOtherThanAGoodFileStartsFromTheDefaults) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& at, const fs::path& outside)> plant;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"link out", [](const fs::path& at, const fs::path& out) { fs::create_symlink(out, at); }},
        {"folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at / "x"); }},
        {"deep", [](const fs::path& at,
                    const fs::path&) { Put(at, "{\"count\":" + std::string(50000, '[') + std::string(50000, ']') + "}"); }},
        {"huge",
         [](const fs::path& at, const fs::path&) {
             // The padding alone is as long as the size bound, so the text around it pushes the
             // file over. It is otherwise valid JSON, which leaves size as the only reason to
             // refuse it.
             Put(at, "{\"count\":1,\"pad\":\"" + std::string(engine::kMaxRecordJsonBytes, 'x') + "\"}");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Driver d;
        Outside outside(d);
        const fs::path at = fs::path(d.dataDir()) / "HostileRecord.json";
        c.plant(at, outside.path);
        // Listening starts after the planting, so the errors counted come from loading the record.
        HostileLog log;
        auto* m = HostileManager::Instance();  // must neither hang nor crash
        ASSERT_NE(m->data, nullptr);
        EXPECT_EQ(m->data->count, 7);
        EXPECT_FALSE(log.errors.empty());
        m->data->count = 8;
        // What was there was moved aside, not followed or deleted; the next save writes a file.
        EXPECT_TRUE(m->Save());
        // symlink_status looks at the entry itself. A plain is_regular_file(at) would follow a
        // leftover link and accept its target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
        EXPECT_EQ(Slurp(at), R"({"count":8})");
        EXPECT_TRUE(outside.Untouched());
    }
}

// Each case puts a link under one of the names a write goes through, temporary or final, and then
// triggers that write. Only the outside file is checked; whether the write itself succeeds is left
// open.
TEST(HostileFilesTest, WritesNeverFollowALinkOutOfTheDataFolder) {
    struct Case {
        const char* name;  // the entry planted as a link to the outside file
        std::function<void(const engine::Driver&)> write;
    };
    const Case cases[] = {
        {"HostileRecord.json.tmp", [](const engine::Driver&) { engine::Storage::SaveText("HostileRecord", "{}"); }},
        {"HostileRecord.json", [](const engine::Driver&) { engine::Storage::SaveText("HostileRecord", "{}"); }},
        {"HostileRecord.prev.json",
         [](const engine::Driver&) {
             // Two saves, so that the second finds a record already in place when it runs.
             engine::Storage::SaveText("HostileRecord", "{}");
             engine::Storage::SaveText("HostileRecord", "{}");
         }},
        {"prefs.json.tmp",
         [](const engine::Driver&) {
             engine::Prefs::SetInt("k", 1);
             engine::Prefs::Save();
         }},
        {"prefs.json",
         [](const engine::Driver&) {
             engine::Prefs::SetInt("k", 1);
             engine::Prefs::Save();
         }},
        {"analytics.jsonl",
         [](const engine::Driver& d) {
             engine::Storage::AppendLine((fs::path(d.dataDir()) / "analytics.jsonl").string(), "{}");
         }},
        {"device-id", [](const engine::Driver&) { engine::Application::deviceUniqueIdentifier(); }},
        {"device-id.tmp", [](const engine::Driver&) { engine::Application::deviceUniqueIdentifier(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Driver d;
        Outside outside(d);
        // The link must exist before the write, or the write would simply create its own file
        // there.
        fs::create_symlink(outside.path, fs::path(d.dataDir()) / c.name);
        HostileLog log;
        c.write(d);
        EXPECT_TRUE(outside.Untouched());
    }
}

TEST(HostileFilesTest, AFailingWriteIsReportedOnceAndItsRecoveryOnce) {
    engine::Driver d;
    const fs::path blocker = fs::path(d.dataDir()) / "HostileRecord.json.tmp";
    // The inner x keeps the folder from being empty, so a plain remove can't clear it and no file
    // can be renamed over it.
    fs::create_directories(blocker / "x");  // a folder in the way: every write fails
    HostileLog log;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(engine::Storage::SaveText("HostileRecord", "{\"count\":1}"));
    // Fifty failures in a row give one error, so a save retried over and over doesn't flood the
    // log.
    EXPECT_EQ(log.errors.size(), 1u);
    fs::remove_all(blocker);
    EXPECT_TRUE(engine::Storage::SaveText("HostileRecord", "{\"count\":2}"));
    EXPECT_TRUE(engine::Storage::SaveText("HostileRecord", "{\"count\":3}"));
    EXPECT_EQ(log.errors.size(), 1u);
    // Two saves succeeded after the blocker went, but only the first, which ended the failing, is
    // announced.
    ASSERT_EQ(log.infos.size(), 1u);
    EXPECT_NE(log.infos[0].find("again"), std::string::npos);
    // Failing again is news again.
    fs::create_directories(blocker / "x");
    // The success in between has reset the reporting, so this failure raises the count from 1 to
    // 2.
    EXPECT_FALSE(engine::Storage::SaveText("HostileRecord", "{\"count\":4}"));
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(HostileFilesTest, AnAppendThatRunsOutOfRoomLeavesOnlyWholeLines) {
    engine::Driver d;
    const std::string path = (fs::path(d.dataDir()) / "analytics.jsonl").string();
    ASSERT_TRUE(engine::Storage::AppendLine(path, R"({"call":"first"})"));
    const auto before = Slurp(path);
    // The file may grow by a few bytes only, as on a disk that is almost full.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the code can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The first line
    // takes 17 bytes with its newline, which puts the limit at 22: five bytes of the second line
    // could still be written.
    tight.rlim_cur = before.size() + 5;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    HostileLog log;
    // The result is kept and checked later, because the limit covers the whole process, including
    // any file the test's own output goes to.
    const bool appended = engine::Storage::AppendLine(path, R"({"call":"second","data":{"long":"enough to not fit"}})");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(appended);
    // Equal contents mean that not even the five bytes that had room stay behind. Otherwise the
    // third line would be glued to a fragment.
    EXPECT_EQ(Slurp(path), before);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(engine::Storage::AppendLine(path, R"({"call":"third"})"));
    EXPECT_EQ(Slurp(path), before + "{\"call\":\"third\"}\n");
}

TEST(HostileFilesTest, OutsideJsonIsRefusedPastItsSizeOrDepth) {
    struct Case {
        const char* what;
        std::string text;
        // Decides both checks below: a readable text gives a value and no error, a refused one
        // gives no value and an error.
        bool readable;
    };
    // The depth cases sit on either side of the bound: kMaxJsonDepth nested brackets pass, one
    // more fails. Brackets inside a string must not count, even after \", which doesn't end the
    // string. In the size case the two quotes bring the text to kMaxRecordJsonBytes + 2.
    const Case cases[] = {
        {"flat", R"({"a":[1,2,{"b":3}]})", true},
        {"at the depth bound", std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']'), true},
        {"past the depth bound", std::string(engine::kMaxJsonDepth + 1, '[') + std::string(engine::kMaxJsonDepth + 1, ']'),
         false},
        {"brackets inside a text do not count", "[\"" + std::string(1000, '[') + "\"]", true},
        {"escaped quote keeps the text open", R"(["\"[[[[[[[[[["])", true},
        {"very deep", std::string(50000, '{'), false},
        {"past the size bound", "\"" + std::string(engine::kMaxRecordJsonBytes, 'x') + "\"", false},
        {"not json", "{,}", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto j = engine::ReadJson(c.text, engine::kMaxRecordJsonBytes, &error);
        EXPECT_EQ(j.has_value(), c.readable) << c.what;
        EXPECT_EQ(error.empty(), c.readable) << c.what << ": " << error;
    }
}

}  // namespace
