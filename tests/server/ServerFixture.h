#pragma once
// A game server on 127.0.0.1 (SQLite in memory, or a fresh PostgreSQL database when
// TS_SERVER_TEST_STORE=postgres) and a fresh world pointed at it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "FakePlatform.h"
#include "GameServer.h"
#include "engine/Application.h"
#include "engine/Driver.h"
#include "server/GxDataManager.h"
#include "server/GxHttpRequest.h"
#include "server/GxHttpResponse.h"
#include "server/GxServerManager.h"
#include "testing/TestPostgres.h"

namespace servertest {

using Json = nlohmann::ordered_json;

// Records what the transport hands to a response.
struct Recorder : Gxtech::GxHttpResponse {
    std::vector<Json> successes;
    std::vector<std::string> failures;
    void OnSuccess(const Json& data) override { successes.push_back(data); }
    void OnFailed(const std::string& errMsg) override { failures.push_back(errMsg); }
    size_t calls() const { return successes.size() + failures.size(); }
};

struct ServerFixture : ::testing::Test {
    std::unique_ptr<gameserver::testing::PostgresDatabase> postgres;
    std::unique_ptr<gameserver::GameServer> server;
    std::unique_ptr<engine::Driver> driver;
    std::shared_ptr<FakePlatform> platform;

    // Whether the server ranks only values whose runs reach them (a test that needs the other
    // sets it before SetUp).
    bool requireRuns = false;
    // The server's SQLite file (empty: a store in memory), for a test that looks into the store
    // itself; set before SetUp.
    std::string dbPath;

    void SetUp() override {
        gameserver::Options o;
        o.dbPath = dbPath.empty() ? ":memory:" : dbPath;
        o.requireRuns = requireRuns;
        if (const char* store = std::getenv("TS_SERVER_TEST_STORE"); store && std::string(store) == "postgres") {
            postgres = std::make_unique<gameserver::testing::PostgresDatabase>();
            ASSERT_TRUE(postgres->ok()) << postgres->error();
            o.dbPath = postgres->url();
        }
        o.port = 0;
        o.recordRequests = true;
        server = std::make_unique<gameserver::GameServer>(o);
        ASSERT_NE(server->Start(), 0) << server->error();
        NewWorld();
    }
    void TearDown() override {
        Gxtech::GxServerManager::SetServerUrlOverride("");
        driver.reset();
        server->Stop();
        server.reset();
        postgres.reset();
    }

    // A fresh world whose only server entry is the test server (with its saves in `dataDir`,
    // kept afterwards, when one is given).
    void NewWorld(const std::string& dataDir = {}) {
        driver.reset();
        engine::DriverOptions o;
        o.dataDir = dataDir;
        o.keepDataDir = !dataDir.empty();
        driver = std::make_unique<engine::Driver>(o);
        engine::Application::SetIdentifier("com.vekta.tumblestack");
        engine::Application::SetVersion("1.0.0");
        Gxtech::GxServerSetting::Instance()->servers = {{"com.vekta.tumblestack", server->Url(), 0, 0}};
        platform = FakePlatform::Install();
    }

    // Installs the request builder without sending the login chain.
    static void UseHelper() { Gxtech::GxHttpRequest::helper = std::make_shared<Gxtech::GxRequestHelper>(); }
    static Gxtech::GxUserData& User() { return *Gxtech::GxDataManager::Instance()->data; }

    // Runs frames (with a short real pause each) until `done`; false after a generous bound.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs until no exchange is in flight (and a few frames more, for follow-ups to start).
    bool Settle() {
        for (int round = 0; round < 3; ++round) {
            if (!RunUntil([] { return engine::Http::InFlight() == 0; })) return false;
            driver->Frames(2);
        }
        return engine::Http::InFlight() == 0;
    }

    std::vector<gameserver::ReceivedRequest> RequestsOf(const std::string& action) const {
        std::vector<gameserver::ReceivedRequest> out;
        for (auto& r : server->Requests())
            if (r.action == action) out.push_back(r);
        return out;
    }
    static Json Body(const gameserver::ReceivedRequest& r) { return Json::parse(r.body); }
};

}  // namespace servertest
