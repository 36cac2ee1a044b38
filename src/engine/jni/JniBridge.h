#pragma once
// The Java bridge over JNI: the build used on Android (where the JNI environment of each thread
// comes from SDL) and in the tests here against a real JVM.
//
//   engine::JavaBridge::Install(std::make_shared<engine::JniBridge>(vm));
//   engine::JniBridge::RegisterReports(env);   // plugin reports reach engine::PluginMessages
//
// Every call runs inside its own JNI local frame, so class handles, strings and arrays are
// released also when the call throws. A pending Java exception becomes engine::JavaException.
// Texts cross as UTF-16 (not JNI's modified UTF-8), so every character survives both ways.
#include <jni.h>

#include <string>

#include "engine/JavaBridge.h"

namespace engine {

struct JniOptions {
    // The app's activity (a global reference the bridge then owns and releases), as SDL hands it
    // out on Android. Without one, the static field "currentActivity" of `activityClass` is read
    // at each call.
    jobject activity = nullptr;
    std::string activityClass = "com/vekta/engine/GameActivity";
    std::string activityFieldType = "Landroid/app/Activity;";
};

class JniBridge : public JavaBridge {
public:
    // The Java class whose native method `send(String object, String method, String argument)`
    // the plugin calls to report (its source is src/engine/jni/java/).
    static constexpr const char* kReportClass = "com/vekta/engine/NativeMessages";

    explicit JniBridge(JavaVM* vm, JniOptions options = {});
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    // The VM that loaded the game's library (JNI_OnLoad, which also binds the report method);
    // none when the library was not loaded by a Java runtime.
    static JavaVM* LoadedVm();
    // What JNI_OnLoad does: keeps the VM and binds the report method. Returns the JNI version
    // the library needs, or JNI_ERR.
    static jint OnLibraryLoaded(JavaVM* vm);

    JavaResult CallStatic(const std::string& className, const std::string& method, const JavaArgs& args, JavaReturn ret) override;
    bool CallActivity(const std::string& method, const JavaArgs& args) override;
    JavaObjectRef NewHashMap(const std::vector<std::pair<std::string, std::string>>& pairs) override;

    // Binds NativeMessages.send to PluginMessages::Post. False (with the Java error cleared and
    // logged) when the class is not there.
    static bool RegisterReports(JNIEnv* env);

    // The JNI environment of the calling thread (attached when it was not).
    JNIEnv* Env() const;
    JavaVM* vm() const { return vm_; }

    // Text conversions between UTF-8 and Java strings; invalid input becomes U+FFFD.
    static jstring NewJavaString(JNIEnv* env, const std::string& utf8);
    static std::string FromJavaString(JNIEnv* env, jstring s);

private:
    JavaVM* vm_;
    JniOptions options_;
};

}  // namespace engine
