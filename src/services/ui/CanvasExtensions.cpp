/*
 * Raycasts the UI at the pointer's screen position and reports whether anything was hit.
 */
#include "services/ui/CanvasExtensions.h"

#include "engine/Input.h"
#include "engine/ui/EventSystem.h"

namespace VektaFramework {

bool CanvasExtensions::IsPointerOverUIObject() {
    return !engine::EventSystem::RaycastAll(engine::Input::mousePosition().xy()).empty();
}

}  // namespace VektaFramework
