#include "services/ui/TipText.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace VektaFramework {

void TipText::Rewind() {
    if (!sequence_) return;
    engine::SequencePtr s = std::move(sequence_);
    sequence_.reset();
    s->Kill();
    transform()->SetLocalPosition(startPos_);
}

void TipText::Show(const std::string& text) {
    if (tipText) tipText->text = text;
    if (group) group->alpha = 0;
    gameObject()->SetActive(true);
    // A toast still on its way starts over from where it began, not from where it has risen to.
    Rewind();
    engine::Transform* t = transform();
    startPos_ = t->localPosition();

    engine::Ptr<engine::CanvasGroup> g = group;
    auto getAlpha = [g] { return g ? g->alpha : 0.0f; };
    auto setAlpha = [g](const float& a) {
        if (g) g->alpha = a;
    };
    auto s = engine::Tweens::Sequence();
    s->Append(engine::Tweens::To(getAlpha, setAlpha, 1.0f, kFadeIn));
    s->Join(engine::Tweens::MoveLocalY(t, startPos_.y + kRise, kFadeIn));
    s->AppendInterval(kHold);
    s->Append(engine::Tweens::To(getAlpha, setAlpha, 0.0f, kFadeOut));
    engine::Ptr<TipText> self = this;
    engine::SequenceTween* raw = s.get();
    s->OnComplete([self, raw] {
        // Only the toast that is still current puts the object back and hides it.
        if (!self || self->sequence_.get() != raw) return;
        self->sequence_.reset();
        self->transform()->SetLocalPosition(self->startPos_);
        self->gameObject()->SetActive(false);
    });
    s->SetUpdate(true);
    s->SetTarget(this);
    sequence_ = s;
}

void TipText::OnDestroy() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

}  // namespace VektaFramework
