#pragma once
// Whether the pointer is over a UI element that takes pointer hits.
namespace VektaFramework {

class CanvasExtensions {
public:
    static bool IsPointerOverUIObject();
};

}  // namespace VektaFramework
