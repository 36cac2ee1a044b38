#pragma once
// The arithmetic of the paging scroll view: the page a drag ends on, from where the content stands
// and 0.2 s of the drag's speed, and the easing of the view toward that page.
namespace VektaFramework {

struct PageSnap {
    // The page index a drag ends on. contentX: the content's x position (negative when scrolled
    // right), contentWidth: the width it scrolls over, velocity: pixels per second of the drag.
    // With one page (or none) the only page is 0; a width of zero counts as the first page.
    static int TargetPage(float contentX, float contentWidth, float velocity, int pageCount);
    // The normalised horizontal position (0..1) of page `index`.
    static float TargetHorizontal(int index, int pageCount);
    // Drag speed in pixels per second; a drag of no duration has no speed.
    static float Velocity(float dx, float seconds);
    // The fraction of the remaining distance moved in a frame of `dt` seconds.
    static float Step(float dt);
};

}  // namespace VektaFramework
