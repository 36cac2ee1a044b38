/*
 * Checks smaller parts of the data framework one by one: the public switches, values stamped with
 * a time, the built-in constants and assets that carry default data. The first two work on plain
 * records in memory, while looking up an instance of a constant or default asset is done with an
 * engine::Driver alive.
 */
#include <gtest/gtest.h>

#include "data/ConstantSetting.h"
#include "data/DataDefault.h"
#include "data/DataFields.h"
#include "data/PublicData.h"
#include "data/RemoteDataBase.h"
#include "data/TimeValue.h"
#include "engine/Driver.h"
#include "engine/JsonFields.h"
#include "engine/Log.h"

using namespace VektaFramework;

namespace {

// A record whose list holds TimeValue entries, to show that they can be stored like other list
// entries.
class Stamped : public DataBase {
    TS_DATA_RECORD(Stamped)
public:
    std::vector<TimeValue<int>> history;
    template <class V>
    void VisitFields(V& v) {
        v("history", history);
    }
};
TS_DATA_RECORD_IMPL(Stamped)

class StartPublic : public DataDefault<StartPublic, PublicData> {};

TEST(FrameworkPieces, PublicDataStartsWithItsSwitchesAndListsItsFieldNames) {
    PublicData p;
    EXPECT_TRUE(p.isMusicOn && p.isSoundOn);
    EXPECT_FALSE(p.isAgreePrivacy || p.isComment);
    // The names come as the text of a JSON array, in a fixed order and without spaces.
    EXPECT_EQ(RemoteDataBase<PublicData>::GetFieldNames(), R"(["isMusicOn","isSoundOn","isAgreePrivacy","isComment"])");
}

TEST(FrameworkPieces, TimeValuesKeepTheirMomentAsText) {
    Stamped s;
    TimeValue<int> tv;
    tv.SetKey(engine::DateTime(2026, 6, 15, 8, 0, 0));
    tv.value = 3;
    s.history.push_back(tv);
    // The moment is stored as text in the key member, down to whole seconds, and must read back as
    // an equal DateTime.
    EXPECT_EQ(s.ToJsonText(), R"({"history":[{"key":"2026/06/15 08:00:00","value":3}]})");
    Stamped back;
    std::string error;
    ASSERT_TRUE(back.FromJsonText(s.ToJsonText(), error)) << error;
    EXPECT_EQ(back.history.at(0).Key(), engine::DateTime(2026, 6, 15, 8, 0, 0));
    // A value whose key was never set gives the earliest moment.
    EXPECT_EQ(TimeValue<int>().Key(), engine::DateTime::MinValue());
}

TEST(FrameworkPieces, ConstantsAreReadFromTheBuiltInResources) {
    engine::Driver d;
    auto* c = ConstantSetting::Instance();
    EXPECT_EQ(c->name(), "ConstantSetting");
    std::string url;
    ASSERT_TRUE(c->TryGet("TimeSourceUrl", url));
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    engine::Log::SetConsole(false);
    // The index operator answers an unknown name with an empty text.
    EXPECT_EQ((*c)["NoSuchConstant"], "");
    engine::Log::SetConsole(true);
}

TEST(FrameworkPieces, ADataDefaultAssetReadsItsRecordOrKeepsTheDefaults) {
    engine::Log::SetConsole(false);
    // Registered before FromText, which is given the type by this name.
    engine::ScriptableObject::RegisterType<StartPublic>("StartPublic");
    auto a = engine::ScriptableObject::FromText("StartPublic", R"({"filePath":"x/y","data":{"isComment":true}})", "StartPublic");
    auto* s = dynamic_cast<StartPublic*>(a.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->filePath, "x/y");
    EXPECT_TRUE(s->data->isComment);
    // The document does not mention isMusicOn, so it keeps its default of true.
    EXPECT_TRUE(s->data->isMusicOn);
    auto b =
        engine::ScriptableObject::FromText("StartPublic", R"({"data":{"isComment":"yes","isMusicOn":false}})", "StartPublic");
    auto* t = dynamic_cast<StartPublic*>(b.get());
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->data->isComment);  // the member that does not fit keeps its default
    EXPECT_FALSE(t->data->isMusicOn);  // and costs no other
    engine::Log::SetConsole(true);
    // Created only now, because the assets above are built from text and held by the test itself.
    engine::Driver d;
    EXPECT_NE(StartPublic::Instance(), nullptr);  // no asset: a default one in memory
}

}  // namespace
