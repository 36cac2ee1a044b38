#pragma once
// What the record store lets a higher layer see. There is one set, `VektaFramework::dataHooks`;
// the game fills nothing here, tests do (the kill test's journal). Empty: nothing is called.
#include <functional>
#include <string>

namespace VektaFramework {

class DataBase;

struct DataHooks {
    // Called with a record's name (the short class name it is stored under) and the record just
    // before each write. It runs on the game thread inside the save and must not change the
    // record or save again.
    std::function<void(const std::string& name, const DataBase& record)> beforeWrite;
};

inline DataHooks dataHooks;

}  // namespace VektaFramework
