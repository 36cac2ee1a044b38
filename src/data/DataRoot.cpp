/*
 * Attaches a manager's object to the root, skipping null and the root itself.
 */
#include "data/DataRoot.h"

#include "engine/Transform.h"

namespace VektaFramework {

void DataRoot::AddData(engine::GameObject* data) {
    if (!data || data == gameObject()) return;
    data->transform()->SetParent(transform(), false);
}

}  // namespace VektaFramework
