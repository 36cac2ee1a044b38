/*
 * InstallFake gives the engine a bridge and hands the same object to the test, so both share one
 * log and one answer table. A static call is recorded, shown to the hook and then answered by
 * method name; activity calls have their own log and skip the hook and the table.
 */
#pragma once
// A Java bridge that records every call (class, method, JNI signature, arguments) and answers
// from a table, standing in for the plugin in the manager tests.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/JavaBridge.h"

namespace platform_test {

struct RecordedCall {
    std::string cls;
    std::string method;
    std::string signature;
    engine::JavaArgs args;
};

class FakeBridge : public engine::JavaBridge {
public:
    std::vector<RecordedCall> calls;
    std::vector<RecordedCall> activityCalls;
    std::map<std::string, engine::JavaResult> answers;  // by method name
    std::function<void(const RecordedCall&)> onCall;
    bool hasActivity = true;

    engine::JavaResult CallStatic(const std::string& cls, const std::string& method, const engine::JavaArgs& args,
                                  engine::JavaReturn ret) override {
        // Recording comes first, so a call stays in the log even when the hook throws.
        calls.push_back({cls, method, engine::JavaSignature(args, ret), args});
        if (onCall) onCall(calls.back());
        auto it = answers.find(method);
        // Methods without an entry get a default result, so a test lists just the answers it
        // needs.
        return it == answers.end() ? engine::JavaResult{} : it->second;
    }
    bool CallActivity(const std::string& method, const engine::JavaArgs& args) override {
        if (!hasActivity) return false;
        activityCalls.push_back({"activity", method, engine::JavaSignature(args, engine::JavaReturn::Void), args});
        return true;
    }
    engine::JavaObjectRef NewHashMap(const std::vector<std::pair<std::string, std::string>>& pairs) override {
        struct Map : engine::JavaObject {
            std::vector<std::pair<std::string, std::string>> pairs;
            std::string ClassName() const override { return "java.util.HashMap"; }
        };
        auto m = std::make_shared<Map>();
        m->pairs = pairs;
        return m;
    }
    int Count(const std::string& method) const {
        int n = 0;
        // The comparison adds 1 or 0; activity calls are not counted.
        for (auto& c : calls) n += c.method == method;
        return n;
    }
    // One JSON text holds all keys, so this replaces every value at once.
    void SetData(const std::string& json) { answers["getData"].text = json; }
};

inline std::shared_ptr<FakeBridge> InstallFake() {
    auto b = std::make_shared<FakeBridge>();
    engine::JavaBridge::Install(b);
    return b;
}

}  // namespace platform_test
