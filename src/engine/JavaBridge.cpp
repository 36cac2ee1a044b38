/*
 * Holds the one installed bridge and the queue of plugin reports, and spells out JNI signatures
 * from call arguments. Post adds reports under a mutex; Deliver takes the whole queue and passes
 * each report to DeliverOne, which looks up the target object by name and offers the report to its
 * components in turn.
 */
#include "engine/JavaBridge.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct BridgeState {
    std::shared_ptr<JavaBridge> bridge;
    std::mutex mutex;  // guards `queue`: reports may be posted from the plugin's own threads
    std::deque<PluginMessage> queue;
};

BridgeState& TheBridgeState() {
    static BridgeState s;
    return s;
}

}  // namespace

// The case numbers are positions in the JavaValue variant, so reordering its alternatives means
// reordering these cases too.
std::string JavaTypeCode(const JavaValue& v) {
    switch (v.index()) {
        case 0: return "Z";
        case 1: return "I";
        case 2: return "J";
        case 3: return "Ljava/lang/String;";
        case 4: return "[J";
        default: return "Ljava/lang/Object;";
    }
}

// A string and an int64_t with a Void return give "(Ljava/lang/String;J)V".
std::string JavaSignature(const JavaArgs& args, JavaReturn ret) {
    std::string s = "(";
    for (const auto& a : args) s += JavaTypeCode(a);
    s += ")";
    switch (ret) {
        case JavaReturn::Void: s += "V"; break;
        case JavaReturn::Boolean: s += "Z"; break;
        case JavaReturn::String: s += "Ljava/lang/String;"; break;
    }
    return s;
}

JavaBridge* JavaBridge::Current() { return TheBridgeState().bridge.get(); }
std::shared_ptr<JavaBridge> JavaBridge::CurrentShared() { return TheBridgeState().bridge; }
void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) { TheBridgeState().bridge = std::move(bridge); }
void JavaBridge::Uninstall() { TheBridgeState().bridge.reset(); }

void PluginMessages::Post(std::string object, std::string method, std::string argument) {
    std::lock_guard<std::mutex> lock(TheBridgeState().mutex);
    TheBridgeState().queue.push_back({std::move(object), std::move(method), std::move(argument)});
}

std::size_t PluginMessages::Pending() {
    std::lock_guard<std::mutex> lock(TheBridgeState().mutex);
    return TheBridgeState().queue.size();
}

void PluginMessages::Clear() {
    std::lock_guard<std::mutex> lock(TheBridgeState().mutex);
    TheBridgeState().queue.clear();
}

bool PluginMessages::DeliverOne(const PluginMessage& m) {
    // Find skips inactive objects, so a report for one is dropped as well.
    GameObject* go = GameObject::Find(m.object);
    if (!go) {
        Log::Warning("plugin report " + m.object + "." + m.method + ": no object named \"" + m.object + "\"; dropped");
        return false;
    }
    // Copy: a handler may add or remove components.
    auto components = go->components();
    for (auto& c : components) {
        if (!c->IsAlive()) continue;
        try {
            // The first component that returns true consumes the report; later ones never see it.
            if (c->OnMessage(m.method, m.argument)) return true;
        } catch (const std::exception& e) {
            Log::Error("plugin report " + m.object + "." + m.method + " failed: " + e.what());
            // A throwing handler counts as delivered, and the exception stops here so the rest of
            // the batch still goes out.
            return true;
        }
    }
    Log::Warning("plugin report " + m.object + "." + m.method + ": no such method on \"" + m.object + "\"; dropped");
    return false;
}

void PluginMessages::Deliver() {
    std::deque<PluginMessage> batch;
    {
        std::lock_guard<std::mutex> lock(TheBridgeState().mutex);
        // Swapping keeps the lock short and leaves it free while handlers run: a handler that
        // calls Post would otherwise deadlock on this non-recursive mutex.
        batch.swap(TheBridgeState().queue);
    }
    for (const auto& m : batch) DeliverOne(m);
}

}  // namespace engine
