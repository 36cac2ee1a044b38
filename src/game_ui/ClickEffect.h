#pragma once
// The tap ripple: a popup over the whole game screen that follows every press of the primary
// pointer. A press also counts as a touch for the board's idle advert. The ripple takes no
// pointer input, so pieces and buttons under it work as if it were not there.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "framework/popup/PopupBase.h"

class ClickEffect : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::SkeletonGraphic> clickSpine;
    engine::Event<engine::TrackEntry*>::Handler spineAction;
    engine::Ptr<engine::Canvas> uiCanvas;

    void Update() override;
    // The ripple's template ("ClickEffect").
    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnSpineComplete(engine::TrackEntry* entry);
};
