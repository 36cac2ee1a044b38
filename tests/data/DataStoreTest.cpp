/*
 * Checks the path of a data record from memory to disk and on to the screen. A record lists its
 * fields in VisitFields, and that one list drives its JSON text, its repairs on reading and its
 * access by field name. A DataSingleton holds one such record, loads it on the first Instance()
 * call and saves it through engine::Storage, which keeps a current and a previous file for each
 * key. The tests that touch storage create an engine::Driver first and plant or read files in its
 * data folder. A file meant to be loaded must therefore be written before the first Instance()
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/DataBaseGUIReceiver.h"
#include "data/DataFields.h"
#include "data/DataSingleton.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "support/TempFolder.h"

using namespace VektaFramework;
namespace fs = std::filesystem;

namespace {

// The numbers are part of the stored format: Busy is written as "mood":1, so renumbering would
// change the meaning of stored records.
enum class Mood : int { Calm = 0, Busy = 1 };

// A list entry that is not a DataBase itself: VisitFields is all it needs to be stored inside a
// record. Its field names also appear in repair messages, as in notes[0].id.
struct Note {
    int id = 0;
    std::string text;
    template <class V>
    void VisitFields(V& v) {
        v("id", id);
        v("text", text);
    }
};

// Has one field of each kind that the JSON code handles. The starting values matter: the tests
// recognise an untouched or freshly made record by count 7, label "start" and ratio 0.5.
class SampleRecord : public DataBase {
    TS_DATA_RECORD(SampleRecord)
public:
    int count = 7;
    long long big = 0;
    bool flag = true;
    float ratio = 0.5f;
    std::string label = "start";
    Mood mood = Mood::Calm;
    std::vector<Note> notes;
    std::vector<int> numbers;
    // The names are the JSON member names and the ones GetField accepts. Their order shows too:
    // the tests expect the text to begin with count and big, and FieldNames() to list all eight in
    // this order.
    template <class V>
    void VisitFields(V& v) {
        v("count", count);
        v("big", big);
        v("flag", flag);
        v("ratio", ratio);
        v("label", label);
        v("mood", mood);
        v("notes", notes);
        v("numbers", numbers);
    }
};
TS_DATA_RECORD_IMPL(SampleRecord)

class OtherRecord : public DataBase {
    TS_DATA_RECORD(OtherRecord)
public:
    int value = 0;
    template <class V>
    void VisitFields(V& v) {
        v("value", value);
    }
};
TS_DATA_RECORD_IMPL(OtherRecord)

class SampleManager : public DataSingleton<SampleManager, SampleRecord> {
public:
    std::shared_ptr<SampleRecord> Default() override { return std::make_shared<SampleRecord>(); }
    // Counts the calls of OnPreSave, so a test can tell that one pause saves exactly once.
    int preSaves = 0;
    int pendingLabelSuffix = 0;

protected:
    // Runs before the record is turned into text, so a change made here still reaches the file:
    // with a suffix of 5, "start" is stored as "start5". The suffix is then set to zero so that
    // the next save does not append it again.
    void OnPreSave() override {
        ++preSaves;
        if (pendingLabelSuffix) data->label += std::to_string(pendingLabelSuffix);
        pendingLabelSuffix = 0;
    }
};

class ManualManager : public DataSingleton<ManualManager, OtherRecord> {
public:
    std::shared_ptr<OtherRecord> Default() override { return std::make_shared<OtherRecord>(); }

protected:
    // Takes the record out of the save on pause; it reaches storage when Save() is called.
    bool IsAutoSave() override { return false; }
};

// Writes its record in the frame it changes, as the audio settings do.
class WatchedManager : public DataSingleton<WatchedManager, SampleRecord> {
public:
    std::shared_ptr<SampleRecord> Default() override { return std::make_shared<SampleRecord>(); }

protected:
    // Makes a changed record be written during a frame, without a pause or a call to Save().
    bool IsSaveOnChange() override { return true; }
};

// Collects the messages of level Error and above while it lives and keeps them off the console.
// The sink holds a pointer to this object, so the object must stay in place, neither copied nor
// moved, until the destructor removes the sink.
struct LogCapture {
    std::vector<std::string> errors;
    int id;
    LogCapture() {
        id = engine::Log::AddSink([this](engine::LogLevel l, std::string_view m) {
            // The message arrives as a view, so it is copied into a string that can be examined
            // after the call.
            if (l >= engine::LogLevel::Error) errors.emplace_back(m);
        });
        engine::Log::SetConsole(false);
    }
    ~LogCapture() {
        engine::Log::RemoveSink(id);
        engine::Log::SetConsole(true);
    }
};

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// text, the same as an empty file, so tests that care about presence ask fs::exists.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content and writes the bytes as given, which matters for the damaged samples.
// The stream closes on return, so the text is on file before the code under test looks for it.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Finds files by a fragment of the name, because the rest of the name is not fixed here. The
// listing has no defined order, so callers check the count before they use an entry.
std::vector<fs::path> DamagedFiles(const std::string& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    return out;
}

TEST(RecordJson, EveryFieldKindRoundTripsIntoAnEqualRecord) {
    SampleRecord r;
    r.count = -12;
    // Too large for 32 bits, so a narrowing anywhere on the way would show.
    r.big = 9'000'000'000'000LL;
    r.flag = false;
    // 0.1 has no exact binary form; the exact comparison below holds only if enough digits are
    // written.
    r.ratio = 0.1f;
    // Holds a two-byte UTF-8 letter and quotation marks that must be escaped in JSON.
    r.label = "h\xC3\xA9llo \"quoted\"";
    r.mood = Mood::Busy;
    r.notes = {{1, "a"}, {2, ""}};
    r.numbers = {3, 1, 4};
    const std::string text = r.ToJsonText();
    EXPECT_EQ(text.find(' '), text.find(" \\\"quoted"));  // compact: the only space is in the label
    SampleRecord back;
    std::string error;
    ASSERT_TRUE(back.FromJsonText(text, error)) << error;
    // Equal texts cover every field at once; the checks after it look at single values, so that a
    // mistake made the same way in both directions is noticed.
    EXPECT_EQ(back.ToJsonText(), text);
    EXPECT_EQ(back.ratio, 0.1f);
    EXPECT_EQ(back.big, r.big);
    EXPECT_EQ(back.mood, Mood::Busy);
    ASSERT_EQ(back.notes.size(), 2u);
    EXPECT_EQ(back.notes[0].text, "a");
    // Members are written in declaration order, enumerations as numbers.
    EXPECT_EQ(text.rfind("{\"count\":-12,\"big\":", 0), 0u);
    EXPECT_NE(text.find("\"mood\":1"), std::string::npos);
}

// The rule for records stored with a different set of fields: a missing member is no error and an
// unknown one is skipped. It holds inside lists too, where {"id":5} gives a Note with an empty
// text.
TEST(RecordJson, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    SampleRecord r;
    std::string error;
    ASSERT_TRUE(r.FromJsonText(R"({"count":3,"somethingNew":[1,2],"notes":[{"id":5}]})", error)) << error;
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.label, "start");
    EXPECT_TRUE(r.flag);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0].id, 5);
    EXPECT_EQ(r.notes[0].text, "");
}

TEST(RecordJson, AMemberThatCannotBeUsedKeepsItsValueAndCostsNoOtherMember) {
    // Each document holds one bad member beside a good one ("label"); the bad one is noted and
    // keeps its value (a list keeps its good entries), the good one is read.
    struct Case {
        // A JSON fragment with the bad member, the path its repair message must contain, and a
        // check of the value left behind. Whole numbers out of range go to the nearest limit, so
        // 3000000000 becomes 2147483647, while a wrong type or a fraction such as 1.5 leaves the
        // old value. A float or enumeration out of range also keeps its old value.
        const char* member;
        const char* mentions;
        std::function<void(const SampleRecord&)> check;
    } cases[] = {
        {R"("count":"7")", "count", [](const SampleRecord& r) { EXPECT_EQ(r.count, 42); }},
        {R"("count":1.5)", "count", [](const SampleRecord& r) { EXPECT_EQ(r.count, 42); }},
        {R"("count":3000000000)", "count", [](const SampleRecord& r) { EXPECT_EQ(r.count, 2147483647); }},
        {R"("count":-3000000000)", "count", [](const SampleRecord& r) { EXPECT_EQ(r.count, -2147483647 - 1); }},
        {R"("big":1e300)", "big", [](const SampleRecord& r) { EXPECT_EQ(r.big, std::numeric_limits<long long>::max()); }},
        {R"("flag":1)", "flag", [](const SampleRecord& r) { EXPECT_TRUE(r.flag); }},
        {R"("ratio":"half")", "ratio", [](const SampleRecord& r) { EXPECT_EQ(r.ratio, 0.5f); }},
        {R"("ratio":1e300)", "ratio", [](const SampleRecord& r) { EXPECT_EQ(r.ratio, 0.5f); }},
        {R"("mood":5000000000)", "mood", [](const SampleRecord& r) { EXPECT_EQ(r.mood, Mood::Calm); }},
        {R"("notes":{"id":1})", "notes", [](const SampleRecord& r) { EXPECT_TRUE(r.notes.empty()); }},
        {R"("notes":[{"id":"x"},{"id":2,"text":"b"}])", "notes[0].id",
         [](const SampleRecord& r) {
             // The entry whose id is a text is dropped as a whole, so the entry with id 2 moves up
             // to index 0.
             ASSERT_EQ(r.notes.size(), 1u);
             EXPECT_EQ(r.notes[0].id, 2);
         }},
        {R"("numbers":[1,"2",3])", "numbers[1]",
         [](const SampleRecord& r) {
             EXPECT_EQ(r.numbers, (std::vector<int>{1, 3}));
         }},
    };
    for (const auto& c : cases) {
        SampleRecord r;
        // Differs from the default 7, so a check for 42 proves that the value was kept and not
        // reset to its default.
        r.count = 42;
        std::string error;
        Repairs repairs;
        // The first case becomes {"count":"7","label":"kept"}. The label differs from its default
        // "start", so finding "kept" proves that it was read.
        const std::string text = std::string("{") + c.member + R"(,"label":"kept"})";
        ASSERT_TRUE(r.FromJsonText(text, error, &repairs)) << text << ": " << error;
        EXPECT_EQ(r.label, "kept") << text;
        // Exactly one repair: the bad member is noted once and the good one not at all.
        ASSERT_EQ(repairs.size(), 1u) << text << " -> " << RepairsText(repairs);
        EXPECT_NE(repairs[0].find(c.mentions), std::string::npos) << text << " -> " << repairs[0];
        c.check(r);
    }
    // A document that is no object is not read at all.
    for (const char* text : {"[1,2,3]", "not json", "7"}) {
        // Two of these texts are valid JSON but not objects, and one does not parse. All three
        // must return false with an error text and leave the record as it was.
        SampleRecord r;
        r.count = 42;
        std::string error;
        EXPECT_FALSE(r.FromJsonText(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(r.count, 42) << text;
    }
}

TEST(RecordJson, FieldNamesAndByNameAccessFollowTheDeclaration) {
    SampleRecord r;
    r.count = 9;
    EXPECT_EQ(r.FieldNames(), (std::vector<std::string>{"count", "big", "flag", "ratio", "label", "mood", "notes", "numbers"}));
    // any_cast throws when the held type differs, so this also pins down that the field comes back
    // as an int.
    EXPECT_EQ(std::any_cast<int>(r.GetField("count")), 9);
    EXPECT_EQ(std::any_cast<std::string>(r.GetField("label")), "start");
    EXPECT_FALSE(r.GetField("Count").has_value());  // case-sensitive
    EXPECT_EQ(r.GetFieldText("count"), "9");
    EXPECT_EQ(r.GetFieldText("label"), "start");
    EXPECT_EQ(r.GetFieldText("flag"), "true");
    // The clone is taken while count is 9 and must be independent: setting the original to 1 does
    // not reach it.
    auto copy = r.Clone();
    r.count = 1;
    EXPECT_EQ(std::any_cast<int>(copy->GetField("count")), 9);
}

// The second save moves version 1 to the .prev file and leaves no temporary file. Delete must
// remove both copies, since a previous copy alone still counts as stored; a second Delete finds
// nothing and returns false.
TEST(StorageTest, SaveKeepsThePreviousCopyAndDeleteRemovesBoth) {
    engine::Driver d;
    EXPECT_FALSE(engine::Storage::Exists("Thing"));
    ASSERT_TRUE(engine::Storage::SaveText("Thing", "{\"v\":1}"));
    ASSERT_TRUE(engine::Storage::SaveText("Thing", "{\"v\":2}"));
    EXPECT_EQ(ReadFile(fs::path(d.dataDir()) / "Thing.json"), "{\"v\":2}");
    EXPECT_EQ(ReadFile(fs::path(d.dataDir()) / "Thing.prev.json"), "{\"v\":1}");
    EXPECT_FALSE(fs::exists(fs::path(d.dataDir()) / "Thing.json.tmp"));
    EXPECT_TRUE(engine::Storage::Exists("Thing"));
    EXPECT_TRUE(engine::Storage::Delete("Thing"));
    EXPECT_FALSE(engine::Storage::Exists("Thing"));
    EXPECT_FALSE(engine::Storage::Delete("Thing"));
}

TEST(StorageTest, AFailedSaveIsReportedAndLeavesTheStoredRecordAlone) {
    engine::Driver d;
    ASSERT_TRUE(engine::Storage::SaveText("Thing", "{\"v\":1}"));
    // A folder in the way of the temporary file makes the write fail.
    fs::create_directories(fs::path(d.dataDir()) / "Thing.json.tmp");
    // Created after the good save, so the errors collected belong to the save that fails.
    LogCapture log;
    EXPECT_FALSE(engine::Storage::SaveText("Thing", "{\"v\":2}"));
    EXPECT_FALSE(log.errors.empty());
    EXPECT_EQ(*engine::Storage::ReadText("Thing"), "{\"v\":1}");
}

TEST(StorageTest, KeysThatCouldLeaveTheFolderAreRefused) {
    engine::Driver d;
    LogCapture log;
    // IsValidKey and SaveText are checked separately, since a save must refuse a bad key even if
    // the caller did not ask first.
    for (const char* key : {"../evil", "a/b", "", ".hidden", "x\\y", "name with space"}) {
        EXPECT_FALSE(engine::Storage::IsValidKey(key)) << key;
        EXPECT_FALSE(engine::Storage::SaveText(key, "{}")) << key;
    }
    // Looks one folder up, which is where the key "../evil" would have put its file.
    EXPECT_FALSE(fs::exists(fs::path(d.dataDir()).parent_path() / "evil.json"));
    EXPECT_TRUE(engine::Storage::IsValidKey("GameData"));
}

TEST(DataSingletonTest, FreshInstallStartsFromDefaultAndWritesNothingUntilPaused) {
    engine::Driver d;
    auto* m = SampleManager::Instance();
    ASSERT_NE(m->data, nullptr);
    EXPECT_EQ(m->data->count, 7);
    EXPECT_EQ(SampleManager::Instance(), m);
    EXPECT_EQ(SampleManager::DataName(), "SampleRecord");
    EXPECT_EQ(m->gameObject()->name(), "SampleManager");
    EXPECT_EQ(m->transform()->parent(), DataRoot::Instance()->transform());
    // Neither creating the manager nor running frames may write the default record.
    d.Frames(3);
    EXPECT_FALSE(engine::Storage::Exists("SampleRecord"));

    m->data->count = 11;
    // Resuming is not a moment to save, even though count has changed by now.
    d.Resume();
    EXPECT_FALSE(engine::Storage::Exists("SampleRecord"));
    m->pendingLabelSuffix = 5;
    d.Pause();
    EXPECT_EQ(m->preSaves, 1);
    auto text = engine::Storage::ReadText("SampleRecord");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"count\":11"), std::string::npos);
    EXPECT_NE(text->find("\"label\":\"start5\""), std::string::npos);  // OnPreSave ran before writing
}

TEST(DataSingletonTest, ARecordSurvivesARestartAndQuitSavesToo) {
    // Belongs to the test and is declared before both drivers, so the files outlast the first
    // driver and the second one finds them.
    const TempFolder dataDir("ts-data-restart");
    engine::DriverOptions o;
    o.dataDir = dataDir.str();
    {
        engine::Driver d(o);
        SampleManager::Instance()->data->numbers = {1, 2, 3};
        SampleManager::Instance()->data->notes.push_back({4, "four"});
        // There is no pause before this, so what the second driver loads can only come from the
        // save on quitting.
        d.Quit();
    }
    {
        engine::Driver d(o);
        auto* m = SampleManager::Instance();
        EXPECT_EQ(m->data->numbers, (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(m->data->notes.size(), 1u);
        EXPECT_EQ(m->data->notes[0].text, "four");
    }
}

TEST(DataSingletonTest, ClearResetAndClearAllFollowTheirRules) {
    engine::Driver d;
    auto* m = SampleManager::Instance();
    auto* manual = ManualManager::Instance();
    m->data->count = 1;
    manual->data->value = 5;
    d.Pause();
    EXPECT_TRUE(engine::Storage::Exists("SampleRecord"));
    EXPECT_FALSE(engine::Storage::Exists("OtherRecord"));  // not saved automatically
    manual->Save();
    EXPECT_TRUE(engine::Storage::Exists("OtherRecord"));

    // Clear removes the stored record and not the one in memory, so the next automatic save brings
    // the file back with no further change to the data.
    m->Clear();
    EXPECT_FALSE(engine::Storage::Exists("SampleRecord"));
    EXPECT_EQ(m->data->count, 1);  // memory unchanged
    d.Pause();
    EXPECT_TRUE(engine::Storage::Exists("SampleRecord"));  // written again

    m->data->count = 2;
    d.Pause();
    // ResetData is the reverse of Clear: memory returns to the default count of 7 while the file
    // still holds 2.
    m->ResetData();
    EXPECT_EQ(m->data->count, 7);
    EXPECT_NE(engine::Storage::ReadText("SampleRecord")->find("\"count\":2"), std::string::npos);

    // After ClearAll, quitting must not write SampleRecord back. The other record's file stays,
    // and it still holds 5 because the 6 set below is never saved by hand.
    SampleManager::ClearAll();
    manual->data->value = 6;
    d.Quit();
    EXPECT_FALSE(engine::Storage::Exists("SampleRecord"));
    EXPECT_NE(engine::Storage::ReadText("OtherRecord")->find("\"value\":5"), std::string::npos);
}

// Every kind of change reaches storage, however small (a float one step away, a text of the same
// length, a field deep in a list); a frame with no change writes nothing; and a change within the
// wait after a write is written once the wait is over.
TEST(DataSingletonTest, ASaveOnChangeRecordWritesEveryChangeAndNothingElse) {
    engine::Driver d;
    auto* m = WatchedManager::Instance();
    int writes = 0;
    // The callback refers to the local counter, so it is taken out at the end of the test before
    // the counter goes away.
    engine::Storage::SetOnWritten([&writes] { ++writes; });
    d.Frames(3);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(engine::Storage::Exists("SampleRecord"));
    // Gives the lists the entries that later cases edit, such as notes[0] and numbers[2]. This
    // first write comes in the same frame, as there is no earlier write to wait for.
    m->data->notes.push_back({1, "one"});
    m->data->numbers = {1, 2, 3};
    d.Frame();
    EXPECT_EQ(writes, 1);

    struct Case {
        const char* what;
        std::function<void(SampleRecord&)> change;
    };
    // The cases run in order on one record and their changes add up, so the case that empties
    // notes must stay after the one that edits notes[0]. Adding 1 << 40 leaves the low 32 bits of
    // big unchanged, which a comparison of only those bits would miss.
    const Case cases[] = {
        {"a whole number", [](SampleRecord& r) { r.count += 1; }},
        {"a large number's high bits", [](SampleRecord& r) { r.big += 1LL << 40; }},
        {"a switch", [](SampleRecord& r) { r.flag = !r.flag; }},
        {"a float by one step", [](SampleRecord& r) { r.ratio = std::nextafter(r.ratio, 1.0f); }},
        {"a text of the same length", [](SampleRecord& r) { r.label[0] = 'S'; }},
        {"an enumeration", [](SampleRecord& r) { r.mood = Mood::Busy; }},
        {"a text inside a list", [](SampleRecord& r) { r.notes[0].text = "uno"; }},
        {"a list entry", [](SampleRecord& r) { r.numbers[2] = 4; }},
        {"a list grown", [](SampleRecord& r) { r.numbers.push_back(0); }},
        {"a list emptied", [](SampleRecord& r) { r.notes.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.Seconds(1.0f);  // past the wait after the last write
        const int before = writes;
        c.change(*m->data);
        d.Frame();
        EXPECT_EQ(writes, before + 1);
        // Compares the whole stored text, so a write that left out the changed field would fail
        // here.
        EXPECT_EQ(engine::Storage::ReadText("SampleRecord"), m->data->ToJsonText());
        d.Frames(3);
        EXPECT_EQ(writes, before + 1);  // unchanged since
    }

    // Changed again right after a write: held back for the wait, then written.
    m->data->count = 100;
    d.Frame();
    // Taken after the frame with 100, so the single further write expected below must carry 101.
    const int before = writes;
    m->data->count = 101;
    d.Frame();
    EXPECT_EQ(writes, before);
    d.Seconds(1.0f);
    EXPECT_EQ(writes, before + 1);
    EXPECT_NE(engine::Storage::ReadText("SampleRecord")->find("\"count\":101"), std::string::npos);
    engine::Storage::SetOnWritten({});
}

// Damaged save files: each one is moved aside with an error in the log, and the game starts from
// the defaults (there is no earlier copy).
TEST(DataSingletonTest, DamagedSaveFilesAreMovedAsideAndTheGameStarts) {
    // The text of a default record; its first half serves as the truncated file.
    const std::string full = SampleRecord().ToJsonText();
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"garbage", "\x01\x02 this is not json"},
        {"truncated", full.substr(0, full.size() / 2)},
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"null document", "null"},
    };
    for (const auto& c : cases) {
        // Each case has its own driver, so the singleton loads afresh and the count of files moved
        // aside starts from zero.
        engine::Driver d;
        LogCapture log;
        WriteFile(fs::path(d.dataDir()) / "SampleRecord.json", c.text);
        auto* m = SampleManager::Instance();
        ASSERT_NE(m->data, nullptr) << c.what;
        EXPECT_EQ(m->data->count, 7) << c.what;
        ASSERT_FALSE(log.errors.empty()) << c.what;
        EXPECT_NE(log.errors[0].find("SampleRecord"), std::string::npos) << c.what;
        EXPECT_NE(log.errors[0].find("moved aside"), std::string::npos) << c.what;
        auto aside = DamagedFiles(d.dataDir());
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(ReadFile(aside[0]), c.text) << c.what;  // kept as it was
        EXPECT_FALSE(fs::exists(fs::path(d.dataDir()) / "SampleRecord.json")) << c.what;
        // The next save writes a good file again.
        m->Save();
        SampleRecord back;
        std::string error;
        EXPECT_TRUE(back.FromJsonText(*engine::Storage::ReadText("SampleRecord"), error)) << c.what;
    }
}

TEST(DataSingletonTest, AValueThatCannotBeUsedIsPutRightAloneLoggedOnceAndTheStoredTextKept) {
    engine::Driver d;
    // Two members need mending and one is good: count falls back to 7, "x" is dropped from
    // numbers, and label is read as stored.
    const std::string stored = R"({"count":"seven","label":"mine","numbers":[4,"x",5]})";
    WriteFile(fs::path(d.dataDir()) / "SampleRecord.json", stored);
    {
        LogCapture log;
        auto* m = SampleManager::Instance();
        EXPECT_EQ(m->data->count, 7);
        EXPECT_EQ(m->data->label, "mine");
        EXPECT_EQ(m->data->numbers, (std::vector<int>{4, 5}));
        // Both repairs are gathered in a single log message, which must name each of them.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("count"), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("numbers[1]"), std::string::npos) << log.errors[0];
        // A file that can be mended is not treated as damaged. Its original text goes to the
        // .before-repair file instead, so nothing the player had stored is lost.
        EXPECT_TRUE(DamagedFiles(d.dataDir()).empty());
        EXPECT_EQ(ReadFile(fs::path(d.dataDir()) / "SampleRecord.before-repair.json"), stored);
        // Written back put right: the next start finds nothing to mend.
        EXPECT_EQ(ReadFile(fs::path(d.dataDir()) / "SampleRecord.json"), m->data->ToJsonText());
    }
    // Drops the manager but keeps the driver and its folder, so the next Instance() has to read
    // the mended file again.
    engine::World::Reset();
    LogCapture again;
    EXPECT_EQ(SampleManager::Instance()->data->label, "mine");
    EXPECT_TRUE(again.errors.empty());
}

TEST(DataSingletonTest, ADamagedFileFallsBackToTheLastGoodCopy) {
    engine::Driver d;
    {
        // Saves without a manager, so nothing is loaded yet. After the two saves the current file
        // holds 101 and the previous copy holds 100.
        SampleRecord r;
        r.count = 100;
        ASSERT_TRUE(datastore::Save("SampleRecord", r));
        r.count = 101;
        ASSERT_TRUE(datastore::Save("SampleRecord", r));
    }
    WriteFile(fs::path(d.dataDir()) / "SampleRecord.json", "{\"count\":10");  // torn write
    LogCapture log;
    // 100 comes from the previous copy. The default would be 7, and a value taken from the cut
    // text would be 10.
    EXPECT_EQ(SampleManager::Instance()->data->count, 100);
    EXPECT_EQ(DamagedFiles(d.dataDir()).size(), 1u);
    EXPECT_FALSE(log.errors.empty());
}

TEST(DataSingletonTest, APreviousCopyAloneStillCountsAsStored) {
    engine::Driver d;
    // With no current file in place, the previous copy must be enough both for Exists and for
    // loading.
    WriteFile(fs::path(d.dataDir()) / "SampleRecord.prev.json", "{\"count\":55}");
    EXPECT_TRUE(engine::Storage::Exists("SampleRecord"));
    EXPECT_EQ(SampleManager::Instance()->data->count, 55);
}

// A view of one field of SampleRecord.
class CountView : public DataBaseGUIReceiver<SampleRecord> {
public:
    int redraws = 0;
    std::string shown;

protected:
    // Asks the manager on each call and keeps no pointer, so after SetData the view works with the
    // new record.
    SampleRecord* GetData() override { return SampleManager::Instance()->data.get(); }
    void OnValueChanged() override {
        ++redraws;
        shown = GetValueText();
    }
};

TEST(DataBaseGUIReceiverTest, RedrawsOnlyForItsOwnCurrentRecord) {
    engine::Driver d;
    auto* go = engine::GameObject::Create("view");
    // Kept inactive while it is put together, so that dataFieldName is set before the view is
    // enabled and first reads its field.
    go->SetActive(false);
    auto* view = go->AddComponent<CountView>();
    view->dataFieldName = "count";
    go->SetActive(true);
    EXPECT_EQ(view->redraws, 1);  // shows the current value when enabled
    EXPECT_EQ(view->shown, "7");

    auto* m = SampleManager::Instance();
    m->data->count = 8;
    m->data->DataChanged();
    EXPECT_EQ(view->shown, "8");
    EXPECT_EQ(view->redraws, 2);

    OtherRecord other;
    other.DataChanged();  // another record: ignored
    EXPECT_EQ(view->redraws, 2);

    // With autoChange off, a notification from the view's own record is ignored as well.
    view->autoChange = false;
    m->data->DataChanged();
    EXPECT_EQ(view->redraws, 2);
    view->autoChange = true;

    // Holds on to the old record, since the manager gives up its reference in SetData and the
    // record must still exist to send its notification.
    auto old = m->data;
    m->SetData(std::make_shared<SampleRecord>());
    old->DataChanged();  // the replaced record no longer counts
    // Still 2: neither the swap itself nor the old record's notification redraws the view. The new
    // record's notification below makes it 3, and that number must stand once the view is
    // disabled.
    EXPECT_EQ(view->redraws, 2);
    m->data->count = 3;
    m->data->DataChanged();
    EXPECT_EQ(view->shown, "3");

    go->SetActive(false);  // unsubscribed while disabled
    m->data->DataChanged();
    EXPECT_EQ(view->redraws, 3);
}

TEST(DataBaseGUIReceiverTest, AnUnknownFieldNameIsReportedAndShowsNothing) {
    engine::Driver d;
    LogCapture log;
    auto* go = engine::GameObject::Create("view");
    go->SetActive(false);
    auto* view = go->AddComponent<CountView>();
    // Differs from the real field only in its capital letter. Names are case-sensitive, so the
    // view must show nothing and log an error.
    view->dataFieldName = "Count";
    go->SetActive(true);
    EXPECT_EQ(view->shown, "");
    EXPECT_FALSE(view->HasField());
    EXPECT_FALSE(log.errors.empty());
}

}  // namespace
