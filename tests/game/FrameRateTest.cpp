// The same seeded games at 1/30, 1/60 and 1/144 s frames, with the board's effects and without
// them: the rules' state after every action (board, offer, counters and the game's random source)
// is the same, action by action. The game draws only from its own random source; effects,
// particles and shakes draw from the engine's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "record/GameDataManager.h"

using namespace engine;

namespace {

#if defined(TS_SANITIZE_BUILD)
constexpr int kActions = 12;
#else
constexpr int kActions = 40;
#endif

// FNV-1a over the rules' whole game.
std::uint64_t HashOf(const rules::Game& g) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 0x100000001b3ULL;
        }
    };
    const rules::Saved s = g.Save();
    for (const auto& c : s.cells)
        mix(static_cast<std::uint64_t>((c.row * 16 + c.column) * 64 + ToInt(c.color) * 8 + ToInt(c.second)));
    for (int f : s.freeSlots) mix(static_cast<std::uint64_t>(f));
    for (const auto& p : s.offer) {
        mix(static_cast<std::uint64_t>(p.slot * 1000 + p.id));
        for (ColorType c : p.colours) mix(static_cast<std::uint64_t>(ToInt(c)));
    }
    const rules::Counters& k = s.counters;
    for (int v : {k.score, k.combo, k.maxCombo, k.destroyed, k.maxDestroyed, k.totalStep, k.colourProgress, k.useRefreshTimes,
                  k.useColourTimes, k.revivesLeft, static_cast<int>(k.isRevival), static_cast<int>(s.lost), s.colourSet})
        mix(static_cast<std::uint64_t>(v));
    for (std::uint64_t w : s.random.s) mix(w);
    return h;
}

// The demo player plays `kActions` actions of the game seeded with `seed`; the rules' state after
// each of them.
std::vector<std::uint64_t> Play(std::uint64_t seed, float dt, bool effects) {
    std::vector<std::uint64_t> states;
    {
        DriverOptions o;
        o.seed = seed;
        o.dt = dt;
        Driver driver(o);
        GameData* d = GameDataManager::Instance()->data.get();
        d->tutorialStep = 7;
        SceneManager::LoadScene(1);
        driver.Frames(2);
        GameField* f = GameField::inst.get();
        EXPECT_NE(f, nullptr);
        if (!f) return states;
        if (!effects) {
            f->hooks.playCrushEffects = nullptr;
            f->hooks.createBlockTrail = nullptr;
            f->hooks.changeToColourEffect = nullptr;
            f->hooks.refreshOfferEffect = nullptr;
            f->hooks.shakeCamera = nullptr;
        }
        states.push_back(HashOf(f->Rules()));
        f->hooks.actionPlayed = [&states, f](const rules::Action&) { states.push_back(HashOf(f->Rules())); };
        auto* player = GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
        player->thinkTime = 0;
        player->reviveChoice = "cancel";  // a lost game is finished and a new one started
        EXPECT_TRUE(driver.RunUntil([&states] { return states.size() > static_cast<size_t>(kActions); }, 400000));
        f->hooks.actionPlayed = nullptr;
    }
    World::Reset();
    GameServices::Reset();
    return states;
}

TEST(FrameRateTest, TheSameGameAtEveryFrameRateWithAndWithoutEffects) {
    for (std::uint64_t seed : {11ULL, 4242ULL}) {
        SCOPED_TRACE(seed);
        const auto reference = Play(seed, 1.0f / 60.0f, true);
        ASSERT_GT(reference.size(), static_cast<size_t>(kActions));
        struct Run {
            float dt;
            bool effects;
        };
        for (const Run r : {Run{1.0f / 30.0f, true}, Run{1.0f / 144.0f, true}, Run{1.0f / 30.0f, false}, Run{1.0f / 60.0f, false},
                            Run{1.0f / 144.0f, false}}) {
            const auto states = Play(seed, r.dt, r.effects);
            ASSERT_GT(states.size(), static_cast<size_t>(kActions)) << "dt " << r.dt;
            for (size_t i = 0; i <= static_cast<size_t>(kActions); ++i)
                ASSERT_EQ(states[i], reference[i])
                    << "dt " << r.dt << (r.effects ? " with" : " without") << " effects, after action " << i;
        }
    }
}

}  // namespace
