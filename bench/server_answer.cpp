// Main-thread work of one game-server answer, from the received body to the response's call
// (parsing, the envelope, the report line): a real-sized rank answer, and the largest hostile
// answers the transport still accepts (a flat array and a long text just under the answer bound).
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Driver.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "server/GxHttpResponse.h"
#include "server/GxServerManager.h"

namespace {

// Each benchmark builds one body, and Answer passes it to FinishExchange again and again as an
// exchange that has already completed with status 200, so no network time is measured. This
// response type ignores both outcomes, which leaves the handling of the answer as the measured
// work.
struct Quiet : Gxtech::GxHttpResponse {
    void OnSuccess(const nlohmann::ordered_json&) override {}
    void OnFailed(const std::string&) override {}
};

// Fifty entries with falling values. The player's own entry matches the one at i = 17: id 1017,
// rank 18 and value 50000 - 17 * 731 = 37573.
std::string RankAnswer() {
    std::string data;
    for (int i = 0; i < 50; ++i) {
        if (i) data += ",";
        data += R"({"playerid":)" + std::to_string(1000 + i) + R"(,"nickname":"Player )" + std::to_string(i) +
                R"(","avatarurl":"https://cdn.example.com/avatar/)" + std::to_string(i) + R"(.png","rankIndex":)" +
                std::to_string(i + 1) + R"(,"value":)" + std::to_string(50000 - i * 731) + "}";
    }
    return R"({"ec":0,"mine":{"playerid":1017,"nickname":"Player","avatarurl":"","rankIndex":18,"value":37573},"data":[)" + data +
           "]}";
}

std::string ArrayNearTheBound() {
    std::string s = R"({"ec":0,"data":[)";
    while (s.size() + 16 < engine::kMaxAnswerBytes) s += "1,";
    return s + "1]}";
}

// The wrapping takes 18 bytes, so the body is 14 bytes below the bound.
std::string TextNearTheBound() { return R"({"ec":0,"data":")" + std::string(engine::kMaxAnswerBytes - 32, 'x') + "\"}"; }

void Answer(benchmark::State& state, const std::string& body) {
    engine::Log::SetLevel(engine::LogLevel::Silent);
    engine::Driver driver;
    engine::HttpExchange ex;
    ex.done = true;
    ex.response.status = 200;
    ex.response.body = body;
    const nlohmann::ordered_json request = {{"action", "rankGet"}, {"playerid", 1}};
    auto response = std::make_shared<Quiet>();
    for (auto _ : state) Gxtech::GxServerManager::FinishExchange(request, ex, response);
    // Total bytes handled, which lets bodies of different sizes be compared by throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}

void BM_RankAnswer(benchmark::State& s) { Answer(s, RankAnswer()); }
void BM_ArrayNearTheBound(benchmark::State& s) { Answer(s, ArrayNearTheBound()); }
void BM_TextNearTheBound(benchmark::State& s) { Answer(s, TextNearTheBound()); }

BENCHMARK(BM_RankAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayNearTheBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextNearTheBound)->Unit(benchmark::kMillisecond);

}  // namespace
