#pragma once
// The parent object of every data manager. It survives scene loads, and so do its children.
#include "framework/core/Singleton.h"

namespace VektaFramework {

class DataRoot : public SceneSingleton<DataRoot> {
public:
    // Makes `data` a child of the root's object.
    void AddData(engine::GameObject* data);
};

}  // namespace VektaFramework
