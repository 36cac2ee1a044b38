#pragma once
// Interactive UI controls: buttons, sliders, toggles and toggle groups.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

// A control that can be switched off (`interactable`) and tints its target graphic while pressed
// or disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ptr<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void LateUpdate() override;

protected:
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Ptr<RectTransform> fillRect;    // stretched from the start to the value
    Ptr<RectTransform> handleRect;  // placed at the value
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);  // raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    void FromPointer(const PointerEventData& e);
    float Clamp(float v) const;
    void UpdateVisuals();
    float value_ = 0;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ptr<Graphic> graphic;  // shown while on
    Event<bool> onValueChanged;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);
    ToggleGroup* group() const { return group_.get(); }
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
    Ptr<ToggleGroup> group_;
};

// At most one toggle of the group is on; with allowSwitchOff false, exactly one once any is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    std::vector<Ptr<Toggle>> toggles_;
};

}  // namespace engine
