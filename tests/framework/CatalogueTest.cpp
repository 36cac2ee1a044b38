/*
 * Checks how ResManager finds prefabs and data objects through JSON catalogues, and what is left
 * when those files are missing, broken or hold odd entries. Files go into a temporary asset folder
 * before the manager is asked for; a test that adds them later calls World::Reset first, so that
 * they are read. Marker tells which template built an object, Knobs which settings were taken.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/JsonFields.h"
#include "engine/Prefabs.h"
#include "engine/World.h"
#include "framework/core/Singleton.h"
#include "framework/resources/ResManager.h"
#include "support/TempFolder.h"

using namespace engine;
using namespace VektaFramework;

// The initialisers are what remains when no file is found or a value has the wrong type: a label
// of 5 leaves "none", while speed 7 from the same file is still taken.
struct Knobs : ScriptableSingleton<Knobs> {
    int speed = 1;
    std::string label = "none";
    void FromJson(const nlohmann::json& j) override {
        TS_READ(j, speed);
        TS_READ(j, label);
    }
};

namespace {

struct Marker : Component {
    int which = 0;
};

class CatalogueTest : public ::testing::Test {
protected:
    void Write(const std::string& rel, const std::string& text) { dir.Write(rel, text); }
    void SetUp() override {
        Application::SetAssetPath(dir.str());
        ScriptableObject::RegisterType<Knobs>("Knobs");
        Prefabs::Register("MarkA", [](GameObject* r) { r->AddComponent<Marker>()->which = 1; });
        Prefabs::Register("MarkB", [](GameObject* r) { r->AddComponent<Marker>()->which = 2; });
    }
    void TearDown() override { World::Reset(); }
    TempFolder dir{"ts-catalogue"};
    Driver driver;
};

TEST_F(CatalogueTest, ExactNamesFirstEntryWinsAndLaterFilesAppend) {
    Write("Resources/ResManager.json", R"({"dic":[
        {"key":"GameObject","values":[{"name":"Marker","template":"MarkA"},{"name":"Marker","template":"MarkB"}]},
        {"key":"ScriptableObject","values":[{"name":"Knobs","file":"settings/fast.json"}]}]})");
    Write("catalogue/b.json", R"({"dic":[{"key":"ScriptableObject","values":[
        {"name":"Knobs","type":"Knobs","file":"settings/slow.json"},{"name":"Other","type":"Knobs"}]}]})");
    Write("settings/fast.json", R"({"speed": 7, "label": 5})");
    Write("settings/slow.json", R"({"speed": 1})");
    auto* rm = ResManager::Instance();
    ASSERT_NE(rm->Load<Marker>("Marker"), nullptr);
    EXPECT_EQ(rm->Load<Marker>("Marker")->which, 1);
    EXPECT_EQ(rm->Load<Marker>("marker"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(rm->LoadAll<Marker>().size(), 2u);
    Knobs* k = Knobs::Instance();
    EXPECT_EQ(k->speed, 7);       // first of two "Knobs" wins
    EXPECT_EQ(k->label, "none");  // wrong type keeps the default
    // One entry from the main file plus two from catalogue/b.json: a repeated name is hidden from
    // Load but not from LoadAll, and Other counts although it names no file.
    EXPECT_EQ(rm->LoadAll<Knobs>().size(), 3u);
    EXPECT_NE(rm->Load<Knobs>("Other"), nullptr);
    Marker* copy = rm->CreateEntity<Marker>("Marker");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->name(), "Marker");
    EXPECT_EQ(copy->which, 1);
}

TEST_F(CatalogueTest, MissingOrBrokenCatalogueFailsSoftly) {
    EXPECT_EQ(ResManager::Instance()->Load<Marker>("Marker"), nullptr);
    EXPECT_EQ(Knobs::Instance()->speed, 1);  // constructor defaults
    // Drops the manager that found no catalogue. The prefab registrations outlive it, since MarkB
    // is still built below.
    World::Reset();
    Write("Resources/ResManager.json", "{not json");
    // A bare string serves as both name and template, the number 42 is passed over, and the
    // unreadable main file does not keep this one from loading.
    Write("catalogue/a.json", R"({"dic":[{"key":"GameObject","values":["MarkB", 42]}]})");
    EXPECT_EQ(ResManager::Instance()->Load<Marker>("MarkB")->which, 2);
}

}  // namespace
