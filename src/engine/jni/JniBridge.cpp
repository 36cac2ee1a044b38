/*
 * Calls Java from C++ and carries plugin reports the other way. An outgoing call gets the thread's
 * environment from Env, opens a LocalFrame, looks up class and method by name and signature,
 * converts the arguments with ToJni and turns Java errors into C++ ones through ThrowIfPending. A
 * Java object that must outlive its frame is wrapped in a JniObject. Incoming reports land in
 * NativeSend, which Java can reach only after RegisterReports has bound it, as OnLibraryLoaded
 * does. Text in both directions passes through NewJavaString and FromJavaString.
 */
#include "engine/jni/JniBridge.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include "engine/Log.h"

namespace engine {
namespace {

// A JNI local frame: every local reference made inside it goes when it closes.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16) : env_(env) {
        // When the constructor throws, the destructor does not run, so a frame that was never
        // pushed is not popped.
        if (env_->PushLocalFrame(capacity) != 0) throw JavaException("java.lang.OutOfMemoryError", "local frame");
    }
    // Passing nullptr carries no reference out of the frame; whatever must survive needs a global
    // reference before this point.
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// FindClass wants "java/util/HashMap", not "java.util.HashMap". A name that already has slashes
// passes through unchanged, so callers may use either form.
std::string Slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Turns a pending Java exception into a JavaException (the Java side is cleared first).
void ThrowIfPending(JNIEnv* env, const std::string& context) {
    if (!env->ExceptionCheck()) return;
    jthrowable t = env->ExceptionOccurred();
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // the lookups below ask it for its class and message.
    env->ExceptionClear();
    std::string cls = "java.lang.Throwable", message;
    if (t) {
        jclass tc = env->GetObjectClass(t);
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getName = classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
        if (getName) {
            auto name = static_cast<jstring>(env->CallObjectMethod(tc, getName));
            if (!env->ExceptionCheck() && name) cls = JniBridge::FromJavaString(env, name);
        }
        // Drops any error raised while reading the class name, so the message lookup starts clean.
        // A failed lookup just leaves the default class name or an empty message.
        env->ExceptionClear();
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID getMessage = throwable ? env->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;") : nullptr;
        if (getMessage) {
            auto msg = static_cast<jstring>(env->CallObjectMethod(t, getMessage));
            if (!env->ExceptionCheck() && msg) message = JniBridge::FromJavaString(env, msg);
        }
        env->ExceptionClear();
    }
    // With context "java.util.HashMap.put" and message "boom" the text is "java.util.HashMap.put:
    // boom"; without a message it is the context alone.
    throw JavaException(cls, context + (message.empty() ? "" : ": " + message));
}

// A Java object kept by a global reference, released when the last holder lets go.
class JniObject : public JavaObject {
public:
    JniObject(JavaVM* vm, JNIEnv* env, jobject local, std::string cls)
        : vm_(vm), ref_(env->NewGlobalRef(local)), cls_(std::move(cls)) {}
    ~JniObject() override {
        JNIEnv* env = nullptr;
        // A JNIEnv belongs to one thread and the last holder may let go on another, so the
        // environment is looked up at release instead of being stored.
        if (ref_ && vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) env->DeleteGlobalRef(ref_);
    }
    std::string ClassName() const override { return cls_; }
    jobject ref() const { return ref_; }

private:
    JavaVM* vm_;
    jobject ref_;
    std::string cls_;
};

// Arguments as JNI values; strings and arrays are local references of the current frame.
std::vector<jvalue> ToJni(JNIEnv* env, const JavaArgs& args) {
    std::vector<jvalue> out(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaValue& a = args[i];
        jvalue v{};
        // The case numbers are the positions of the alternatives in JavaValue. Reordering that
        // variant means renumbering here, or std::get throws std::bad_variant_access.
        switch (a.index()) {
            case 0: v.z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE; break;
            case 1: v.i = std::get<std::int32_t>(a); break;
            case 2: v.j = std::get<std::int64_t>(a); break;
            case 3:
                v.l = JniBridge::NewJavaString(env, std::get<std::string>(a));
                ThrowIfPending(env, "argument text");
                break;
            case 4: {
                const auto& longs = std::get<std::vector<std::int64_t>>(a);
                jlongArray arr = env->NewLongArray(static_cast<jsize>(longs.size()));
                ThrowIfPending(env, "argument array");
                // jlong and std::int64_t can be distinct types of the same width, so the values
                // are copied over instead of casting the pointer.
                std::vector<jlong> tmp(longs.begin(), longs.end());
                if (!tmp.empty()) env->SetLongArrayRegion(arr, 0, static_cast<jsize>(tmp.size()), tmp.data());
                v.l = arr;
                break;
            }
            default: {
                // An empty reference, or an object that is not a JniObject, is passed as Java
                // null. The raw reference stays valid after `obj` goes because `args` still shares
                // ownership.
                auto obj = std::dynamic_pointer_cast<JniObject>(std::get<JavaObjectRef>(a));
                v.l = obj ? obj->ref() : nullptr;
                break;
            }
        }
        out[i] = v;
    }
    return out;
}

void JNICALL NativeSend(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    // Reports come from the plugin's threads; Post only queues them.
    try {
        // The three jstrings are valid only until this native method returns, so they are copied
        // into C++ strings here. A null one arrives as empty text.
        PluginMessages::Post(JniBridge::FromJavaString(env, object), JniBridge::FromJavaString(env, method),
                             JniBridge::FromJavaString(env, argument));
    } catch (...) {
        // Never let a C++ exception unwind through the JVM.
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    // The lead byte gives the length and each further byte carries six bits. U+20AC takes the
    // three-byte branch: 0xE0|0x2, 0x80|0x02, 0x80|0x2C, which is E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two, and a bad byte
    // gives one.
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // The defaults describe a bad byte: one U+FFFD and a step of a single byte, so decoding
        // picks up again at the very next byte. Only a fully checked sequence replaces both.
        char32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else {
            size_t need = 0;
            char32_t v = 0;
            // C0 and C1 are left out because they could only start overlong forms of ASCII. They,
            // stray continuation bytes and F5 to FF keep `need` at 0 and are rejected.
            if (b >= 0xC2 && b <= 0xDF) {
                need = 1;
                v = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                need = 2;
                v = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                need = 3;
                v = b & 0x07;
            }
            bool ok = need > 0 && n - i > need;  // the continuation bytes are all there
            for (size_t k = 1; ok && k <= need; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (p[i + k] & 0x3F);
            }
            // The smallest value that really needs this length. E0 80 80 decodes to 0, below
            // 0x800, and is refused as overlong; ED A0 80 decodes to 0xD800 and is refused as a
            // surrogate, giving three U+FFFD.
            const char32_t minimum = need == 1 ? 0x80 : need == 2 ? 0x800 : 0x10000;
            if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                c = v;
                len = need + 1;
            }
        }
        if (c >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 becomes 0xF600, whose top bits 0x3D
            // give D83D and low ten bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += len;
    }
    return out;
}

}  // namespace

JniBridge::JniBridge(JavaVM* vm, JniOptions options) : vm_(vm), options_(std::move(options)) {}

JniBridge::~JniBridge() {
    // An activity read from the static field in CallActivity is a local reference of that call, so
    // only the one given in the options is released here.
    if (!options_.activity) return;
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) env->DeleteGlobalRef(options_.activity);
}

namespace {
std::atomic<JavaVM*> g_loadedVm{nullptr};
}  // namespace

JavaVM* JniBridge::LoadedVm() { return g_loadedVm.load(); }

jint JniBridge::OnLibraryLoaded(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // JNI_ERR makes the Java side's library load fail. The VM is stored only after this check, so
    // LoadedVm never returns one that failed it.
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return JNI_ERR;
    g_loadedVm = vm;
    // Without the report method the plugin's answers (purchases, videos) would be lost, but the
    // game still runs: the library loads either way.
    RegisterReports(env);
    return JNI_VERSION_1_6;
}

JNIEnv* JniBridge::Env() const {
#ifdef __ANDROID__
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
#else
    JNIEnv* env = nullptr;
    const jint r = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_EDETACHED) {
        // A thread attached here stays attached, so its later calls get their environment from
        // GetEnv directly.
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) env = nullptr;
    } else if (r != JNI_OK) {
        env = nullptr;
    }
    if (!env) throw JavaException("java.lang.IllegalStateException", "no JNI environment on this thread");
    return env;
#endif
}

jstring JniBridge::NewJavaString(JNIEnv* env, const std::string& utf8) {
    const std::u16string u = Utf8ToUtf16(utf8);
    // The length is passed explicitly, so embedded zero characters survive. The result is a local
    // reference; on failure it is null with a Java exception pending, which callers pick up with
    // ThrowIfPending.
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string JniBridge::FromJavaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize n = env->GetStringLength(s);
    std::vector<jchar> units(static_cast<size_t>(n));
    if (n > 0) env->GetStringRegion(s, 0, n, units.data());
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins a pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra
            // ++i skips the low half just consumed.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        AppendUtf8(out, c);
    }
    return out;
}

JavaResult JniBridge::CallStatic(const std::string& className, const std::string& method, const JavaArgs& args, JavaReturn ret) {
    JNIEnv* env = Env();
    // Room for one reference per argument plus eight for the class, the result and those
    // ThrowIfPending makes; three arguments ask for 11.
    LocalFrame frame(env, static_cast<jint>(args.size() + 8));
    const std::string sig = JavaSignature(args, ret);
    const std::string what = className + "." + method + sig;
    jclass cls = env->FindClass(Slashed(className).c_str());
    ThrowIfPending(env, what);
    if (!cls) throw JavaException("java.lang.NoClassDefFoundError", className);
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), sig.c_str());
    ThrowIfPending(env, what);
    if (!id) throw JavaException("java.lang.NoSuchMethodError", what);
    std::vector<jvalue> values = ToJni(env, args);
    JavaResult r;
    switch (ret) {
        case JavaReturn::Void:
            env->CallStaticVoidMethodA(cls, id, values.data());
            ThrowIfPending(env, what);
            break;
        case JavaReturn::Boolean:
            // The returned value means nothing if Java threw, and the check that follows then
            // leaves by exception, so `r` is not handed out.
            r.boolean = env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE;
            ThrowIfPending(env, what);
            break;
        case JavaReturn::String: {
            auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data()));
            ThrowIfPending(env, what);
            // A null Java string leaves r.text as it was created, so the caller cannot tell it
            // apart from that initial value.
            if (s) r.text = FromJavaString(env, s);
            break;
        }
    }
    return r;
}

bool JniBridge::CallActivity(const std::string& method, const JavaArgs& args) {
    JNIEnv* env = Env();
    LocalFrame frame(env, static_cast<jint>(args.size() + 8));
    const std::string sig = JavaSignature(args, JavaReturn::Void);
    jobject activity = options_.activity;
    // Reading the field on every call follows an activity that Java has replaced since the last
    // one.
    if (!activity) {
        jclass cls = env->FindClass(Slashed(options_.activityClass).c_str());
        ThrowIfPending(env, options_.activityClass);
        jfieldID field = env->GetStaticFieldID(cls, "currentActivity", options_.activityFieldType.c_str());
        ThrowIfPending(env, options_.activityClass + ".currentActivity");
        activity = env->GetStaticObjectField(cls, field);
        ThrowIfPending(env, options_.activityClass + ".currentActivity");
    }
    // False means only that there is no activity at the moment; a missing method or an error
    // inside it throws instead.
    if (!activity) return false;
    // The method is looked up on the object's own runtime class, so one declared in a subclass of
    // activityClass is found too.
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID id = env->GetMethodID(activityClass, method.c_str(), sig.c_str());
    ThrowIfPending(env, "activity." + method + sig);
    std::vector<jvalue> values = ToJni(env, args);
    env->CallVoidMethodA(activity, id, values.data());
    ThrowIfPending(env, "activity." + method + sig);
    return true;
}

JavaObjectRef JniBridge::NewHashMap(const std::vector<std::pair<std::string, std::string>>& pairs) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jclass cls = env->FindClass("java/util/HashMap");
    ThrowIfPending(env, "java.util.HashMap");
    jmethodID ctor = env->GetMethodID(cls, "<init>", "()V");
    jmethodID put = env->GetMethodID(cls, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    ThrowIfPending(env, "java.util.HashMap");
    jobject map = env->NewObject(cls, ctor);
    ThrowIfPending(env, "java.util.HashMap.<init>");
    for (const auto& [k, v] : pairs) {
        // One small frame per pair so that long maps do not pile up local references.
        LocalFrame inner(env, 4);
        jstring jk = NewJavaString(env, k);
        jstring jv = NewJavaString(env, v);
        ThrowIfPending(env, "java.util.HashMap.put");
        // For a repeated key the later pair wins. `put` then returns the old value as one more
        // local reference, which the inner frame also releases.
        env->CallObjectMethod(map, put, jk, jv);
        ThrowIfPending(env, "java.util.HashMap.put");
    }
    // The JniObject takes its global reference before `frame` closes and drops the local `map`.
    return std::make_shared<JniObject>(vm_, env, map, "java.util.HashMap");
}

bool JniBridge::RegisterReports(JNIEnv* env) {
    LocalFrame frame(env);
    // During JNI_OnLoad, FindClass uses the class loader that is loading the library, which is why
    // an app class can be found from there.
    jclass cls = env->FindClass(kReportClass);
    if (!cls || env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::Error(std::string("Java bridge: no class ") + kReportClass + "; plugin reports cannot arrive");
        return false;
    }
    // The name and signature must match the Java declaration exactly, and NativeSend's parameters
    // must follow the signature: three strings after the environment and class.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("send"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSend)},
    };
    // The count is written by hand and must grow with the table.
    if (env->RegisterNatives(cls, methods, 1) != 0 || env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::Error("Java bridge: cannot bind NativeMessages.send");
        return false;
    }
    return true;
}

}  // namespace engine

// Called by the Java runtime when it loads the game's library (System.loadLibrary).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return engine::JniBridge::OnLibraryLoaded(vm); }
