#pragma once
// Short class name of a type ("PopupManager" for VektaFramework::PopupManager), used wherever the
// game looks things up by class name: singleton object names, catalogue groups, store keys.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

inline std::string ShortName(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : info.name();
    // Drop template arguments, then namespaces.
    auto lt = full.find('<');
    if (lt != std::string::npos) full.resize(lt);
    auto colon = full.rfind("::");
    if (colon != std::string::npos) full = full.substr(colon + 2);
    return full;
}

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortName(typeid(T));
    return name;
}

}  // namespace engine
