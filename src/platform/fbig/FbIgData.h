#pragma once
// The Instant Games module's own record: empty in this build, never saved automatically.
#include <memory>

#include "data/DataBase.h"
#include "data/DataSingleton.h"

namespace FbIg {

class FbIgData : public VektaFramework::DataBase {
    TS_DATA_RECORD(FbIgData)
public:
    template <class V>
    void VisitFields(V&) {}
};

class FbIgDataManager : public VektaFramework::DataSingleton<FbIgDataManager, FbIgData> {
public:
    std::shared_ptr<FbIgData> Default() override { return std::make_shared<FbIgData>(); }
    bool IsAutoSave() override { return false; }
    void Init() override {}
};

}  // namespace FbIg
