#pragma once
// The seam between the game and the Android plugin.
//
// Calls: the game calls static methods of Java classes (and one method of the app's activity)
// through the installed JavaBridge. On Android the bridge is JNI (src/engine/jni/); on the desktop
// it is the plugin simulator; with no bridge installed nothing is called, which is how a platform
// without the plugin behaves.
//
// Reports: the plugin answers with a message of three texts (object name, method name, one
// argument). PluginMessages::Post queues it from any thread; once per frame, at the start of the
// frame, the main thread hands every queued message to the components of the active object of
// that name (Component::OnMessage). An unknown object or method is logged and dropped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A Java object held by a bridge (for example the HashMap built by ToJavaHashMap). Released when
// the last reference goes.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual std::string ClassName() const = 0;
};
using JavaObjectRef = std::shared_ptr<JavaObject>;

// One argument of a Java call; the alternative decides the Java type:
//   bool -> boolean "Z", int32_t -> int "I", int64_t -> long "J", string -> "Ljava/lang/String;",
//   vector<int64_t> -> long[] "[J", JavaObjectRef -> "Ljava/lang/Object;".
using JavaValue = std::variant<bool, std::int32_t, std::int64_t, std::string, std::vector<std::int64_t>, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

enum class JavaReturn { Void, Boolean, String };

// The JNI type code of one argument, and the method signature of a call ("(Ljava/lang/String;)V").
std::string JavaTypeCode(const JavaValue& v);
std::string JavaSignature(const JavaArgs& args, JavaReturn ret);

// What a call returned: `boolean` for boolean methods, `text` for String methods (none for a
// Java null).
struct JavaResult {
    bool boolean = false;
    std::optional<std::string> text;
};

// A Java exception raised by a call, passed on to the caller of the bridge.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}
    const std::string& javaClass() const { return javaClass_; }

private:
    std::string javaClass_;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // Calls the static method `method` of the class `className` (dotted or slashed form). Throws
    // JavaException when the class or method does not exist or the method throws.
    virtual JavaResult CallStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                                  JavaReturn ret) = 0;
    // Calls the instance method `method` (returning void) of the app's current activity. False
    // when there is no current activity. Throws JavaException like CallStatic.
    virtual bool CallActivity(const std::string& method, const JavaArgs& args) = 0;
    // A java.util.HashMap filled with the pairs, keys and values as java.lang.String.
    virtual JavaObjectRef NewHashMap(const std::vector<std::pair<std::string, std::string>>& pairs) = 0;

    // The installed bridge, or none.
    static JavaBridge* Current();
    static std::shared_ptr<JavaBridge> CurrentShared();
    static void Install(std::shared_ptr<JavaBridge> bridge);
    static void Uninstall();
};

struct PluginMessage {
    std::string object;
    std::string method;
    std::string argument;
};

class PluginMessages {
public:
    // Queues a report; safe from any thread.
    static void Post(std::string object, std::string method, std::string argument);
    // Delivers every message queued so far (the frame loop calls it at the start of each frame).
    // Messages posted while delivering wait for the next call. Main thread only.
    static void Deliver();
    // Hands one message to the object of its name at once; false when it was dropped.
    static bool DeliverOne(const PluginMessage& m);
    static std::size_t Pending();
    static void Clear();
};

}  // namespace engine
