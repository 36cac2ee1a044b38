/*
 * Checks the player's saved record, the game settings and the label that shows one field of the
 * record. Some tests drive a bare GameData; others start an engine::Driver first and then go
 * through GameDataManager::Instance(), whose data member points at the current record. That
 * pointer is read again after DeleteUserData() or an accepted host record, because either may put
 * another object there. A restart is played by running two Drivers one after the other over the
 * same data folder. The hooks, the change event, the log console switch and the write counting
 * outlive a single test, so a test that alters them puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/fbig/FbIgManager.h"
#include "record/GameDataManager.h"
#include "record/GameDataReceiver.h"
#include "record/GameSetting.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Collects what a record reports through the global recordHooks. The hooks capture this object's
// address, so it must not be copied or moved while it is in use, and only one should live at a
// time.
struct Reports {
    std::vector<int> increases, totals;
    std::vector<bool> removeAd;
    int shop = 0, freeDiamond = 0;
    // The answer given to isPurchaseValid. The hook reads it at each call, so a test may change it
    // after construction.
    bool purchasable = true;
    Reports() {
        // diamondTotal receives the amount gained and diamond the new balance: going from 5 to 8
        // sends 3 to the first and 8 to the second.
        recordHooks.diamondTotal = [this](int n) { increases.push_back(n); };
        recordHooks.diamond = [this](int n) { totals.push_back(n); };
        recordHooks.isRemoveAd = [this](bool b) { removeAd.push_back(b); };
        recordHooks.isPurchaseValid = [this] { return purchasable; };
        recordHooks.showShopPopup = [this] { ++shop; };
        recordHooks.showFreeDiamondPopup = [this] { ++freeDiamond; };
    }
    // Without this the global hooks would keep pointing at a destroyed object, and the next test
    // to touch a record would call into it.
    ~Reports() { recordHooks = {}; }
};

TEST(GameDataTest, AFreshRecordHasTheInitialValues) {
    engine::Driver d;
    auto& g = *GameDataManager::Instance()->data;
    EXPECT_EQ(g.tutorialStep, 1);
    EXPECT_TRUE(g.isOpenShake);
    // One line per field, so a failure names the field.
    const struct {
        const char* name;
        const std::string& value;
    } dates[] = {{"lastShowEvaluate", g.lastShowEvaluate},
                 {"lastPlayTime", g.lastPlayTime},
                 {"lastOpenShopDate", g.lastOpenShopDate},
                 {"lastRewardFreeTime", g.lastRewardFreeTime},
                 {"lastStartTime", g.lastStartTime}};
    // This text stands for "never": LastPlayTime() below reads it back as DateTime::MinValue().
    for (const auto& f : dates) EXPECT_EQ(f.value, "0001/01/01 00:00:00") << f.name;
    EXPECT_TRUE(g.mapBlockList.empty());
    EXPECT_TRUE(g.blockGroupList.empty());
    EXPECT_TRUE(g.rewardDiamondList.empty());
    const struct {
        const char* name;
        // Wide enough for the plain counters and for totalScore, which can pass 32 bits, so one
        // table serves them all.
        long long value;
    } zeros[] = {{"score", g.score},
                 {"bestScore", g.bestScore},
                 {"refreshTimes", g.refreshTimes},
                 {"nowRefreshTimes", g.nowRefreshTimes},
                 {"round", g.round},
                 {"todayVideoTimes", g.todayVideoTimes},
                 {"diamond", g.diamond},
                 {"dayFreeTimes", g.dayFreeTimes},
                 {"colorIndex", g.colorIndex},
                 {"lastColorProgress", g.lastColorProgress},
                 {"maxCombo", g.maxCombo},
                 {"maxDestroyBlocks", g.maxDestroyBlocks},
                 {"useRefreshTimes", g.useRefreshTimes},
                 {"useColourTimes", g.useColourTimes},
                 {"totalStep", g.totalStep},
                 {"scoreAdIndex", g.scoreAdIndex},
                 {"totalScore", static_cast<long long>(g.totalScore)}};
    for (const auto& f : zeros) EXPECT_EQ(f.value, 0) << f.name;
    const struct {
        const char* name;
        bool value;
    } offs[] = {{"isEvaluate", g.isEvaluate},
                {"isNoAd", g.isNoAd},
                {"isBuyStarterPack", g.isBuyStarterPack},
                {"isRevival", g.isRevival},
                {"isShowBestAnim", g.isShowBestAnim}};
    for (const auto& f : offs) EXPECT_FALSE(f.value) << f.name;
    EXPECT_EQ(g.LastPlayTime(), engine::DateTime::MinValue());
    EXPECT_TRUE(g.HasNoGameToResume());
    // Asking for the record and reading it must not create a file; only a save does that.
    EXPECT_FALSE(engine::Storage::Exists("GameData"));
}

// Two Drivers share one folder to play a run and the next one. The first is destroyed at the end
// of its block before the second starts, and the folder object is declared outside both so that it
// outlives them.
TEST(GameDataTest, AnUnfinishedGameSurvivesPauseAndRestartExactly) {
    const TempFolder dataDir("ts-gamedata");
    engine::DriverOptions o;
    o.dataDir = dataDir.str();
    std::string saved;
    {
        engine::Driver d(o);
        auto& g = *GameDataManager::Instance()->data;
        g.score = 1234;
        g.bestScore = 5000;
        g.tutorialStep = 7;
        // Larger than 32 bits can hold, so a total squeezed into an int on the way to disk or back
        // would not match.
        g.totalScore = 12'345'678'901LL;
        g.rewardDiamondList = {0, 2};
        g.SaveMapBlockInfo(10, 1, ColorType::Red, ColorType::None);
        // Row 9, column 9 with both colours set: the second run checks that the two are neither
        // swapped nor lost.
        g.SaveMapBlockInfo(9, 9, ColorType::Colour, ColorType::Blue);
        g.SaveBlockGroupInfo(0, 17, {ColorType::Green, ColorType::Green});
        // A group whose first colour is Colour counts as a rainbow. The one above has two plain
        // colours and must not.
        g.SaveBlockGroupInfo(2, 1, {ColorType::Colour, ColorType::Yellow});
        g.SetLastStartTime(engine::DateTime(2026, 6, 15, 12, 30, 5));
        g.isRevival = true;
        // Taken before the pause, so neither writing the record nor loading it again may change
        // the text.
        saved = g.ToJsonText();
        // The test calls no Save() itself: the record is expected to reach the disk through the
        // pause.
        d.Pause();
    }
    {
        engine::Driver d(o);
        auto& g = *GameDataManager::Instance()->data;
        // Comparing the whole text covers every member that ToJsonText() writes. The checks below
        // then confirm that the values also arrive in the right typed fields.
        EXPECT_EQ(g.ToJsonText(), saved);
        ASSERT_EQ(g.mapBlockList.size(), 2u);
        EXPECT_EQ(g.mapBlockList[1].blockColor, ColorType::Colour);
        EXPECT_EQ(g.mapBlockList[1].secondColor, ColorType::Blue);
        ASSERT_EQ(g.blockGroupList.size(), 2u);
        EXPECT_TRUE(g.blockGroupList[1].IsRainbow());
        EXPECT_FALSE(g.blockGroupList[0].IsRainbow());
        EXPECT_EQ(g.LastStartTime(), engine::DateTime(2026, 6, 15, 12, 30, 5));
        EXPECT_EQ(g.lastStartTime, "2026/06/15 12:30:05");
        EXPECT_FALSE(g.HasNoGameToResume());
    }
}

TEST(GameDataTest, ColoursAreStoredAsNumbersAndACellOfAnUnknownColourIsLeftOut) {
    GameData g;
    g.SaveMapBlockInfo(1, 2, ColorType::Purple, ColorType::None);
    // Purple is stored as 2 and None as 6, so a cell without a second colour carries a 6, not a 0.
    // Renumbering ColorType would change the meaning of records already stored.
    EXPECT_NE(g.ToJsonText().find(R"({"row":1,"col":2,"blockColor":2,"secondColor":6})"), std::string::npos);
    std::string error;
    GameData h;
    VektaFramework::Repairs repairs;
    // Colour 9 names no ColorType. The load still succeeds: the first cell is dropped, the second
    // is kept, and repairs gains one entry that names the member at fault.
    ASSERT_TRUE(h.FromJsonText(
        R"({"mapBlockList":[{"row":1,"col":1,"blockColor":9,"secondColor":6},{"row":1,"col":2,"blockColor":2,"secondColor":6}]})",
        error, &repairs));
    ASSERT_EQ(h.mapBlockList.size(), 1u);
    EXPECT_EQ(h.mapBlockList[0].col, 2);
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_NE(repairs[0].find("blockColor"), std::string::npos);
    // None is 6, so zeroed memory would not mean "no colour"; both defaults have to be set
    // explicitly.
    MapBlockInfo fresh;
    EXPECT_EQ(fresh.blockColor, ColorType::None);
    EXPECT_EQ(fresh.secondColor, ColorType::None);
}

TEST(GameDataTest, ScoresStopAtTheCapAndRepeatedCellsAreDropped) {
    struct Case {
        const char* what;
        std::string text;
        int score, bestScore;
    };
    const int top = GameData::kMaxScore;
    // A score above the cap becomes the cap and a negative one becomes 0. The last row is 2^32,
    // which cut down to 32 bits would read as 0; getting the cap instead shows that the range is
    // checked before narrowing. The 1LL makes the addition in the second row wide, so it cannot
    // overflow an int.
    const Case cases[] = {
        {"top score", R"({"score":)" + std::to_string(top) + R"(,"bestScore":)" + std::to_string(top) + "}", top, top},
        {"score past the top", R"({"score":)" + std::to_string(top + 1LL) + "}", top, 0},
        {"best score near 2^31", R"({"bestScore":2147483600})", 0, top},
        {"negative score", R"({"score":-1})", 0, 0},
        {"past 32 bits", R"({"score":4294967296})", top, 0},
    };
    for (const auto& c : cases) {
        GameData g;
        std::string error;
        VektaFramework::Repairs repairs;
        ASSERT_TRUE(g.FromJsonText(c.text, error, &repairs)) << c.what << ": " << error;
        EXPECT_EQ(g.score, c.score) << c.what;
        EXPECT_EQ(g.bestScore, c.bestScore) << c.what;
        // A score exactly at the cap is legal and must not be listed as a repair; each other row
        // must be. The label is wrapped in a std::string because comparing two char pointers would
        // compare addresses.
        EXPECT_EQ(repairs.empty(), std::string(c.what) == "top score") << c.what << ": " << VektaFramework::RepairsText(repairs);
    }

    // Many copies of one position, and positions off the board: one cell per position is kept,
    // the first of each, in the stored order, in one pass.
    std::string cells = R"({"row":2,"col":3,"blockColor":1,"secondColor":6},{"row":0,"col":1,"blockColor":1,"secondColor":6},)"
                        R"({"row":11,"col":1,"blockColor":1,"secondColor":6},{"row":1,"col":10,"blockColor":1,"secondColor":6})";
    // The copies carry colour 3 while the first cell at this position has colour 1, so the Green
    // check below fails if a later copy ever wins.
    for (int i = 0; i < 20000; ++i) cells += R"(,{"row":2,"col":3,"blockColor":3,"secondColor":6})";
    // Placed after all the copies, in the last row and column, to show that the scan goes on to
    // the end and that the limits are inclusive.
    cells += R"(,{"row":10,"col":9,"blockColor":4,"secondColor":6})";
    GameData g;
    std::string error;
    ASSERT_TRUE(g.FromJsonText(R"({"mapBlockList":[)" + cells + "]}", error)) << error;
    // Of the first four cells only row 2, column 3 fits: row 0, row 11 and column 10 are off the
    // board. The 20000 copies are dropped and row 10, column 9 is kept, which makes two.
    ASSERT_EQ(g.mapBlockList.size(), 2u);
    EXPECT_EQ(g.mapBlockList[0].row, 2);
    EXPECT_EQ(g.mapBlockList[0].blockColor, ColorType::Green);
    EXPECT_EQ(g.mapBlockList[1].row, 10);
    EXPECT_EQ(g.mapBlockList[1].col, 9);
}

TEST(GameDataTest, DiamondReportsTheIncreaseAndTheTotal) {
    Reports r;
    GameData g;
    // Writing the field directly reports nothing, so only the two SetDiamond() calls show up: 5 to
    // 8 reports a gain of 3 and a total of 8, then 8 to 5 reports just the total.
    g.diamond = 5;
    g.SetDiamond(8);
    g.SetDiamond(5);
    EXPECT_EQ(r.increases, (std::vector<int>{3}));
    EXPECT_EQ(r.totals, (std::vector<int>{8, 5}));
    // The flag is already false, so this call reports nothing; only the change to true reaches the
    // hook.
    g.SetIsNoAd(false);
    g.SetIsNoAd(true);
    EXPECT_EQ(r.removeAd, (std::vector<bool>{true}));
    EXPECT_TRUE(g.IsNoAd());
}

// With too few diamonds nothing is spent, and isPurchaseValid picks the popup: the shop when
// purchases are possible, free diamonds when not. Holding exactly the cost is enough, so 2 held at
// cost 2 leaves 0.
TEST(GameDataTest, PurchasingDiamondSpendsOrOpensTheRightPopup) {
    struct Case {
        int held, cost;
        bool purchasable, result;
        int left, shop, freeDiamond;
    } cases[] = {
        {1, 2, true, false, 1, 1, 0},
        {1, 2, false, false, 1, 0, 1},
        {2, 2, true, true, 0, 0, 0},
        {40, 2, true, true, 38, 0, 0},
    };
    for (const auto& c : cases) {
        // Made anew in the loop body, so counts start at zero and the hooks of one case are
        // cleared before the next case sets its own.
        Reports r;
        r.purchasable = c.purchasable;
        GameData g;
        g.diamond = c.held;
        EXPECT_EQ(g.PurchasingDiamond(c.cost), c.result);
        EXPECT_EQ(g.diamond, c.left);
        EXPECT_EQ(r.shop, c.shop);
        EXPECT_EQ(r.freeDiamond, c.freeDiamond);
        // Spending reports the new total but never a gain; a refused purchase reports no total at
        // all.
        if (c.result) {
            EXPECT_TRUE(r.increases.empty());
            EXPECT_EQ(r.totals, (std::vector<int>{c.left}));
        } else {
            EXPECT_TRUE(r.totals.empty());
        }
    }
}

TEST(GameDataTest, RefreshTimesRaisesTheChangeNotification) {
    GameData g;
    int raised = 0;
    VektaFramework::DataBase* who = nullptr;
    // Kept in a variable because the same delegate must be handed to -= below. The event is
    // static, and a handler left on it would write to locals of a finished test.
    auto h = engine::Delegate<void(VektaFramework::DataBase*)>(&raised, 1, [&](VektaFramework::DataBase* db) {
        ++raised;
        who = db;
    });
    VektaFramework::DataBase::DataChangedEvent += h;
    g.SetRefreshTimes(4);
    VektaFramework::DataBase::DataChangedEvent -= h;
    EXPECT_EQ(raised, 1);
    // The handler is given the very record that changed, so a listener can tell records apart.
    EXPECT_EQ(who, &g);
    EXPECT_EQ(g.RefreshTimes(), 4);
}

TEST(GameDataTest, DeleteUserDataStartsThePlayerOver) {
    engine::Driver d;
    Reports r;
    auto* m = GameDataManager::Instance();
    // These fields are set directly, so the hooks stay silent until DeleteUserData(), which
    // reports one total of 0 and no gain.
    m->data->diamond = 40;
    m->data->tutorialStep = 9;
    m->data->bestScore = 777;
    m->DeleteUserData();
    EXPECT_EQ(m->data->diamond, 0);
    EXPECT_EQ(m->data->tutorialStep, 1);
    EXPECT_EQ(m->data->bestScore, 0);
    EXPECT_EQ(r.totals, (std::vector<int>{0}));
    EXPECT_TRUE(r.increases.empty());
}

TEST(GameDataTest, PlayerDataFromTheHostReplacesTheRecordOnlyWhenItFits) {
    engine::Driver d;
    engine::Log::SetConsole(false);
    auto* m = GameDataManager::Instance();
    m->data->score = 3;
    // Comparing the pointer as well as the score shows that a refused text leaves the same object
    // in place, not an equal copy.
    auto before = m->data;
    // Three separate reasons to refuse: a valid record under another name, text that is not JSON,
    // and JSON that is a list instead of an object.
    EXPECT_FALSE(m->OnGetPlayerData("AudioDB", R"({"score":9})"));
    EXPECT_FALSE(m->OnGetPlayerData("GameData", "{broken"));
    EXPECT_FALSE(m->OnGetPlayerData("GameData", "[1,2]"));
    EXPECT_EQ(m->data, before);
    EXPECT_EQ(m->data->score, 3);
    EXPECT_TRUE(m->OnGetPlayerData("GameData", R"({"score":9,"diamond":4})"));
    EXPECT_EQ(m->data->score, 9);
    EXPECT_EQ(m->data->diamond, 4);
    EXPECT_EQ(m->data->tutorialStep, 1);  // missing members: initial values
    engine::Log::SetConsole(true);
}

TEST(GameDataTest, AMemberOfTheHostsRecordThatDoesNotFitCostsOnlyItself) {
    engine::Driver d;
    engine::Log::SetConsole(false);
    auto* m = GameDataManager::Instance();
    // Text where a number belongs and a negative balance both fall back to 0, while isNoAd from
    // the same record is still taken and the call reports success.
    EXPECT_TRUE(m->OnGetPlayerData("GameData", R"({"score":"nine","diamond":-5,"isNoAd":true})"));
    EXPECT_EQ(m->data->score, 0);
    EXPECT_EQ(m->data->diamond, 0);
    EXPECT_TRUE(m->data->isNoAd);
    engine::Log::SetConsole(true);
}

// The host's copy of the record against this device's: the newer one stays, never the emptier.
TEST(GameDataTest, OfTheHostsRecordAndThisDevicesTheNewerIsKept) {
    struct Case {
        const char* what;
        const char* stored;  // this device's stored record ("" for none)
        const char* host;
        bool hostKept;
    };
    // The Save() below raises a stored count of 12 to 13, which beats the host's 9 but not its 30.
    // Where one side has no saveCount, the higher totalSocre wins, 9000 against 200, and a tie
    // leaves this device's record.
    const Case cases[] = {
        {"nothing stored here: the host's record", "", R"({"bestScore":1590,"tutorialStep":7,"saveCount":3})", true},
        {"nothing stored here, the host's record from before save counts", "", R"({"bestScore":1590,"tutorialStep":7})", true},
        {"written more often here", R"({"bestScore":700,"saveCount":12})", R"({"bestScore":1590,"saveCount":9})", false},
        {"written more often there", R"({"bestScore":700,"saveCount":12})", R"({"bestScore":1590,"saveCount":30})", true},
        {"no count there: more play here", R"({"totalSocre":9000,"saveCount":5})", R"({"totalSocre":200})", false},
        {"no count here: more play there", R"({"totalSocre":200,"round":3})", R"({"totalSocre":9000,"saveCount":2})", true},
        {"no counts, as much play: this device's", R"({"totalSocre":200})", R"({"totalSocre":200})", false},
    };
    engine::Log::SetConsole(false);
    // Saves raise saveCount here only because of this switch. It is static, so it is turned off
    // again at the end.
    GameDataManager::CountWrites(true);
    for (const Case& c : cases) {
        engine::DriverOptions o;
        // The process id keeps two test runs at the same time apart. The folder is emptied before
        // each case so that a record left by an earlier one is not taken for this device's.
        o.dataDir = (fs::temp_directory_path() / ("ts-gamedata-merge-" + std::to_string(::getpid()))).string();
        fs::remove_all(o.dataDir);
        {
            engine::Driver d(o);
            // The file has to be in place before Instance() is asked for the record, and after the
            // Driver exists, since PathOf() depends on its data folder. When nothing is stored no
            // file is made, because an empty file counts as a damaged record.
            if (*c.stored) {
                fs::create_directories(fs::path(engine::Storage::PathOf("GameData")).parent_path());
                // The temporary stream closes at the end of this statement, so the text is on disk
                // before the manager reads it.
                std::ofstream(engine::Storage::PathOf("GameData")) << c.stored;
            }
            auto* m = GameDataManager::Instance();
            // Read after loading but before the save, so that the check further down can ask for
            // an increase of exactly one.
            const std::int64_t count = m->data->saveCount;
            m->data->score = 1;  // a little play before the host answers
            m->Save();
            EXPECT_EQ(m->OnGetPlayerData("GameData", c.host), c.hostKept) << c.what;
            // The host's text is parsed on its own to get the expected values, initial values for
            // missing members included.
            GameData host;
            std::string error;
            ASSERT_TRUE(host.FromJsonText(c.host, error));
            if (c.hostKept) {
                EXPECT_EQ(m->data->bestScore, host.bestScore) << c.what;
                EXPECT_EQ(m->data->totalScore, host.totalScore) << c.what;
                m->Save();
                // Score 1 was set on the local record only, so it marks that record in the file.
                // The closing comma keeps a score such as 15 from matching.
                EXPECT_EQ(engine::Storage::ReadText("GameData").value_or("").find("\"score\":1,"), std::string::npos)
                    << c.what << ": the host's record is stored here at the next save";
            } else {
                EXPECT_EQ(m->data->score, 1) << c.what;
                // One Save() means one step up; turning down the host's record must not count as
                // another write.
                EXPECT_EQ(m->data->saveCount, count + 1) << c.what;
            }
        }
        fs::remove_all(o.dataDir);
    }
    GameDataManager::CountWrites(false);
    engine::Log::SetConsole(true);
}

TEST(GameDataTest, APurchaseIdIsKeptOnceAndTheOldestGoFirst) {
    GameData g;
    g.Granted("a");
    g.Granted("a");
    g.Granted("");
    EXPECT_EQ(g.grantedPurchases, (std::vector<std::string>{"a"}));
    // Together with "a" this makes one id more than the list holds, so exactly one has to go: "a",
    // the oldest, while "p0" is still there.
    for (size_t i = 0; i < GameData::kMaxGrantedPurchases; ++i) g.Granted("p" + std::to_string(i));
    EXPECT_EQ(g.grantedPurchases.size(), GameData::kMaxGrantedPurchases);
    EXPECT_FALSE(g.WasGranted("a"));
    EXPECT_TRUE(g.WasGranted("p0"));
    EXPECT_TRUE(g.WasGranted("p" + std::to_string(GameData::kMaxGrantedPurchases - 1)));
}

TEST(GameDataTest, DatePropertiesReadBackWhatTheyWrite) {
    GameData g;
    const engine::DateTime t(2027, 2, 28, 23, 59, 58);
    g.SetLastRewardFreeTime(t);
    // Month and day are padded to two digits and the parts stand in a fixed order, the same layout
    // as the "never" date of a fresh record.
    EXPECT_EQ(g.lastRewardFreeTime, "2027/02/28 23:59:58");
    EXPECT_EQ(g.LastRewardFreeTime(), t);
    engine::Log::SetConsole(false);
    g.lastPlayTime = "yesterday-ish";
    EXPECT_EQ(g.LastPlayTime(), engine::DateTime::MinValue());  // unreadable: long ago
    engine::Log::SetConsole(true);
}

TEST(GameSettingTest, WithoutAnAssetEveryReaderSeesTheDefaults) {
    engine::Driver d;
    // Built directly, not through Instance(), so the values come from the constructor and no asset
    // can override them.
    GameSetting s;  // constructor defaults
    EXPECT_EQ(s.initialRefreshTimes, 2);
    EXPECT_EQ(s.RefreshTimes, 2);
    EXPECT_EQ(s.useRefreshTimes, 2);
    EXPECT_EQ(s.ReviveTimes, 2);
    EXPECT_EQ(s.Evaluate, 3);
    EXPECT_EQ(s.dayVideoTimes, 3);
    EXPECT_EQ(s.RevivalDiamond, 2);
    EXPECT_EQ(s.RefreshDiamond, 2);
    EXPECT_EQ(s.FreeDiamond, 10);
}

TEST(GameSettingTest, TheShippedAssetIsAShortEaseOutForGoogle) {
    engine::Driver d;
    auto* s = GameSetting::Instance();
    EXPECT_EQ(s->name(), "GameSetting");
    EXPECT_EQ(s->platform, ReleasePlatform::Google);
    // Ease-out: ahead of linear halfway, ends at 1.
    EXPECT_GT(s->blockMoveCurve.Evaluate(0.5f), 0.55f);
    EXPECT_FLOAT_EQ(s->blockMoveCurve.Evaluate(1.0f), 1.0f);
    // A piece rising the whole board (10 rows) and a float-up stay within a few tenths of a second.
    EXPECT_LT(s->blockMoveA * 10 + s->blockMoveB, 0.5f);
    EXPECT_LT(s->moveDelayTime + s->addNewLineDelay, 0.5f);
    // The limits above would also hold for zero or negative times. This one makes a rise over more
    // rows take longer than a short one.
    EXPECT_GT(s->blockMoveA, 0.0f);
}

TEST(GameSettingTest, ThePlatformMayBeANumberOrANameAndBadValuesKeepTheDefault) {
    engine::Log::SetConsole(false);
    // Number 0 and the name "Facebook" are both accepted. Number 7 and "Mars" match no platform
    // and leave Google, the default; the last row shows that text in a number field leaves
    // ReviveTimes at 2.
    struct Case {
        const char* json;
        ReleasePlatform expected;
    } cases[] = {
        {R"({"platform":0})", ReleasePlatform::China},       {R"({"platform":"Facebook"})", ReleasePlatform::Facebook},
        {R"({"platform":7})", ReleasePlatform::Google},      {R"({"platform":"Mars"})", ReleasePlatform::Google},
        {R"({"ReviveTimes":"x"})", ReleasePlatform::Google},
    };
    for (const auto& c : cases) {
        auto s = engine::ScriptableObject::FromText("GameSetting", c.json, "GameSetting");
        auto* gs = dynamic_cast<GameSetting*>(s.get());
        // The cast gives null if FromText() built another type, and the checks below would then
        // read through a null pointer. gs is owned by s and lives only as long as it.
        ASSERT_NE(gs, nullptr);
        EXPECT_EQ(gs->platform, c.expected) << c.json;
        EXPECT_EQ(gs->ReviveTimes, 2) << c.json;
    }
    engine::Log::SetConsole(true);
}

}  // namespace

namespace {

TEST(GameDataReceiverTest, TheLabelFollowsTheBoundFieldOfTheCurrentRecord) {
    engine::Driver d;
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("diamonds");
    // Inactive until the field name and the value are set, so the receiver starts with its field
    // known and fills the label on activation. The direct write of 12 raises no change that could
    // have done it.
    go->SetActive(false);
    auto* label = go->AddComponent<engine::Text>();
    auto* r = go->AddComponent<Tumblestack::GameDataReceiver>();
    r->dataFieldName = "diamond";
    GameDataManager::Instance()->data->diamond = 12;
    go->SetActive(true);
    EXPECT_EQ(label->text, "12");
    // SetDiamond() announces the change, and the label follows at once without a frame being run.
    GameDataManager::Instance()->data->SetDiamond(30);
    EXPECT_EQ(label->text, "30");
    GameDataManager::Instance()->DeleteUserData();  // a new record object: the view follows it
    GameDataManager::Instance()->data->SetDiamond(4);
    EXPECT_EQ(label->text, "4");

    // Without a label nothing happens.
    auto* bare = engine::GameObject::Create("bare");
    auto* r2 = bare->AddComponent<Tumblestack::GameDataReceiver>();
    r2->dataFieldName = "score";
    // Announces a change by hand. The object has no Text, so the receiver must cope without one
    // and its shown text stays empty.
    GameDataManager::Instance()->data->DataChanged();
    EXPECT_EQ(r2->shownText(), "");
}

}  // namespace

namespace {

TEST(GameDataManagerTest, TheInstantGamesHostDeliversPlayerDataAndItsPauseSaves) {
    engine::Driver d;
    auto* m = GameDataManager::Instance();
    FbIg::FbIgManager::onGetPlayerData("GameData", R"({"bestScore":321})");
    EXPECT_EQ(m->data->bestScore, 321);
    // A record under another name is ignored even though its content would fit.
    FbIg::FbIgManager::onGetPlayerData("GxUserData", R"({"bestScore":5})");
    EXPECT_EQ(m->data->bestScore, 321);
    // Host data is held in memory only; it reaches the disk with the pause below.
    EXPECT_FALSE(engine::Storage::Exists("GameData"));
    FbIg::FbIgManager::onPause();
    // An ASSERT, because the next line reads the stored text without checking that there is any.
    ASSERT_TRUE(engine::Storage::Exists("GameData"));
    EXPECT_NE(engine::Storage::ReadText("GameData")->find("\"bestScore\":321"), std::string::npos);
}

// Damaged player records: the game starts with a clear log line, and the file is kept aside.
TEST(GameDataManagerTest, DamagedPlayerRecordsStartTheGameAndAreKeptAside) {
    GameData full;
    // A row of nine cells gives the record some real content, so the truncated case is a plausible
    // half-written file: losing the last 7 characters leaves its brackets open.
    for (int c = 1; c <= 9; ++c) full.SaveMapBlockInfo(10, c, ColorType::Red, ColorType::None);
    const std::string text = full.ToJsonText();
    const std::pair<const char*, std::string> cases[] = {
        {"damaged", "\xff\xfe{{{"},
        {"truncated", text.substr(0, text.size() - 7)},
        {"empty", ""},
        {"a list, not a record", "[1,2,3]"},
    };
    for (const auto& [what, content] : cases) {
        engine::Driver d;
        std::vector<std::string> errors;
        // Added before Instance(), because the record is loaded and the error logged there. It is
        // removed straight afterwards, since the lambda refers to the local errors list. Messages
        // are copied into strings, as a string_view need not outlive the call.
        const int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
            if (l == engine::LogLevel::Error) errors.emplace_back(m);
        });
        engine::Log::SetConsole(false);
        {
            // Binary mode writes the bytes unchanged, and the inner block closes the stream so
            // that the file is complete before the manager reads it.
            std::ofstream out(fs::path(d.dataDir()) / "GameData.json", std::ios::binary);
            out << content;
        }
        auto* m = GameDataManager::Instance();
        engine::Log::RemoveSink(sink);
        engine::Log::SetConsole(true);
        ASSERT_NE(m->data, nullptr) << what;
        // Nothing is salvaged from a damaged file: the truncated record's cells are gone too, and
        // the text equals that of a new GameData.
        EXPECT_EQ(m->data->ToJsonText(), GameData().ToJsonText()) << what;
        ASSERT_FALSE(errors.empty()) << what;
        EXPECT_NE(errors.front().find("GameData"), std::string::npos) << what;
        int aside = 0;
        // rfind() with position 0 can only match at the start, so this counts names that begin
        // with the prefix. Exactly one is expected: the file is neither lost nor set aside twice.
        for (auto& e : fs::directory_iterator(d.dataDir()))
            if (e.path().filename().string().rfind("GameData.damaged-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1) << what;
    }
}

}  // namespace

#include "engine/ui/Text.h"

namespace {

TEST(GameDataReceiverTest, WritesIntoTheEnginesTextLabel) {
    engine::Driver d;
    auto* go = engine::GameObject::Create("best");
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    auto* r = go->AddComponent<Tumblestack::GameDataReceiver>();
    r->dataFieldName = "bestScore";
    // Set directly and before activation, so the label can only get 4200 from the receiver being
    // switched on.
    GameDataManager::Instance()->data->bestScore = 4200;
    go->SetActive(true);
    EXPECT_EQ(text->text, "4200");
}

}  // namespace
