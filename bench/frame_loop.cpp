// Cost of one frame of the engine loop with 1,000 active objects, each running one tween and one
// timed sequence. Target: under 0.5 ms per frame on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

struct Bobber : engine::Component {
    int beats = 0;
    void Start() override {
        engine::Tweens::MoveY(transform(), 5.0f, 2.0f)->SetLoops(-1, engine::LoopType::Yoyo);
        StartCoroutine(Beat());
    }
    engine::Co Beat() {
        for (;;) {
            co_await engine::WaitForSeconds(0.25f);
            ++beats;
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::Driver driver;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = engine::GameObject::Create("obj" + std::to_string(i));
        go->transform()->SetPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        go->AddComponent<Bobber>();
    }
    driver.Frames(2);  // every object started
    for (auto _ : state) driver.Frame();
    state.counters["objects"] = count;
    state.counters["tweens"] = engine::Tweens::ActiveCount();
    engine::World::Reset();
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
