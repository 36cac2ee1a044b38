#include "app/PlatformBridge.h"

#include <memory>

#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "platform/desktop/PluginOverlay.h"
#include "platform/desktop/PluginSimulator.h"

#if TS_HAVE_JNI
#include "engine/jni/JniBridge.h"
#endif
#if defined(__ANDROID__)
#include <SDL_system.h>
#endif

namespace app {

const char* BridgeName(BridgeKind k) {
    switch (k) {
        case BridgeKind::Jni: return "the JNI bridge";
        case BridgeKind::PluginSimulator: return "the plugin simulator";
        case BridgeKind::BrowserHost: return "the browser host bridge";
        case BridgeKind::None: break;
    }
    return "no plugin bridge";
}

BridgeKind BridgeFor(engine::RuntimePlatform platform, bool noPlugin) {
    switch (platform) {
        case engine::RuntimePlatform::Android:
            // The plugin is part of the app on a phone; there is nothing to leave out.
            return BridgeKind::Jni;
        case engine::RuntimePlatform::WebGLPlayer: return noPlugin ? BridgeKind::None : BridgeKind::BrowserHost;
        default: return noPlugin ? BridgeKind::None : BridgeKind::PluginSimulator;
    }
}

namespace {

bool InstallJni() {
#if TS_HAVE_JNI
    JavaVM* vm = engine::JniBridge::LoadedVm();
    engine::JniOptions options;
#if defined(__ANDROID__)
    // SDL's Java activity owns the app; its JNI environment gives the VM when the library was
    // not loaded through System.loadLibrary (JNI_OnLoad then never ran).
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!vm && env) {
        env->GetJavaVM(&vm);
        if (vm) engine::JniBridge::RegisterReports(env);
    }
    if (env) {
        if (jobject activity = static_cast<jobject>(SDL_AndroidGetActivity())) {
            options.activity = env->NewGlobalRef(activity);
            env->DeleteLocalRef(activity);
        }
    }
#endif
    if (!vm) {
        engine::Log::Error("platform: no Java VM was handed to the game; the plugin cannot be reached");
        return false;
    }
    engine::JavaBridge::Install(std::make_shared<engine::JniBridge>(vm, options));
    return true;
#else
    engine::Log::Error("platform: this build has no JNI bridge; the plugin cannot be reached");
    return false;
#endif
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// The page's host bridge (the browser build defines it); outside an Instant Games host the
// plugin simulator stands in and opens `pluginShow` as on the desktop.
bool InstallBrowserHostBridge(const std::string& pluginShow);
#endif

BridgeKind InstallPlatformBridge(const BridgeOptions& options) {
    BridgeKind kind = BridgeFor(engine::Application::platform(), options.noPlugin);
    switch (kind) {
        case BridgeKind::Jni:
            if (!InstallJni()) kind = BridgeKind::None;
            break;
        case BridgeKind::PluginSimulator: {
            auto sim = VektaFramework::PluginSimulator::Install();
            VektaFramework::PluginOverlay::Create(sim);
            if (!options.pluginShow.empty()) sim->ShowForLooking(options.pluginShow);
            break;
        }
        case BridgeKind::BrowserHost:
#if defined(__EMSCRIPTEN__)
            if (!InstallBrowserHostBridge(options.pluginShow)) kind = BridgeKind::None;
#else
            engine::Log::Error("platform: this build has no browser host bridge");
            kind = BridgeKind::None;
#endif
            break;
        case BridgeKind::None: break;
    }
    engine::Log::Info(std::string("platform: ") + BridgeName(kind));
    return kind;
}

}  // namespace app
