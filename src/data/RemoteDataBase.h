#pragma once
// Field names of a record, as the compact text of a JSON array (["score","bestScore",...]).
#include <string>

#include "data/DataBase.h"

namespace VektaFramework {

std::string FieldNamesJson(const DataBase& record);

template <class T>
class RemoteDataBase {
public:
    static std::string GetFieldNames() { return FieldNamesJson(T()); }
};

}  // namespace VektaFramework
