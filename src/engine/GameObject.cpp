/*
 * Carries objects and their components through creation, waking, showing, hiding and destruction.
 * AttachComponent wakes a component at once if its object is showing; otherwise RefreshActive does
 * so later, and it also passes changes of visibility down the tree. Destroy only queues a request
 * with the World, while DestroyNow does the teardown. Callbacks run game code that may change the
 * very lists and flags in use, so these methods set flags before calling out, loop over copies and
 * test again afterwards.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/WorldState.h"

namespace engine {

namespace {
int g_nextId = 1;
}

Object::Object() : id_(g_nextId++) {}
Object::~Object() = default;

void Object::Destroy(Object* obj) {
    if (!Exists(obj)) return;
    obj->RequestDestroy();
}

namespace detail {

// Notes the component for as long as its Awake runs, which WarnImmediateDestroy relies on. Awakes
// can nest, so this is a stack searched from the back; base() of the next reverse position is the
// forward iterator erase needs.
void CallAwake(Component* c) {
    auto& awaking = W().awaking;
    awaking.push_back(c);
    c->Awake();
    // Awake may have woken others; this one is the last still noted.
    if (auto it = std::find(awaking.rbegin(), awaking.rend(), c); it != awaking.rend()) awaking.erase(std::next(it).base());
}

// A count and not a flag, so that leaving an inner scope does not end the outer one: 2 drops to 1,
// still inside.
CallbackScope::CallbackScope() { ++W().callbackDepth; }
CallbackScope::~CallbackScope() { --W().callbackDepth; }

}  // namespace detail

namespace {

#ifndef NDEBUG
// The debug build names the right call when an object is destroyed at once where that breaks the
// caller: inside the object's own Awake (the code that woke it goes on with a dead object) or
// inside a frame callback (the loop that runs the callbacks still holds the object).
void WarnImmediateDestroy(const Object* obj) {
    const auto& w = detail::W();
    for (const Component* c : w.awaking) {
        // Destroying either the waking component or the object that holds it counts. The return
        // keeps it to one warning per call.
        if (obj == c || obj == c->gameObject()) {
            Log::Warning("DestroyImmediate(\"" + obj->name() +
                         "\") inside its own Awake: use Object::Destroy (it goes at the end of the frame)");
            return;
        }
    }
    if (w.callbackDepth > 0)
        Log::Warning("DestroyImmediate(\"" + obj->name() +
                     "\") inside a frame callback: use Object::Destroy (it goes at the end of the frame)");
}
#endif

}  // namespace

void Object::DestroyImmediate(Object* obj) {
    if (!Exists(obj)) return;
#ifndef NDEBUG
    WarnImmediateDestroy(obj);
#endif
    obj->DestroyNow();
}

// ---- GameObject ----

GameObject::GameObject() { worldOwned_ = true; }
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), parent, std::make_shared<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, const std::shared_ptr<Transform>& t) {
    auto go = std::make_shared<GameObject>();
    go->name_ = std::move(name);
    go->scene_ = World::creationScene();
    t->go_ = go;
    t->goRaw_ = go.get();
    // The Transform does not go through AttachComponent. Marked as woken and started, it is never
    // queued for a start; RefreshActive and DestroyNow also leave it out of their callbacks.
    t->awakened_ = true;
    t->started_ = true;
    go->transform_ = t.get();
    go->components_.push_back(t);
    GameObject* raw = go.get();
    World::Register(go);
    if (parent) t->SetParent(parent, false);
    return raw;
}

// Hidden objects are not found. If several showing ones share the name, the first in the World's
// list wins.
GameObject* GameObject::Find(const std::string& name) {
    for (auto* go : World::AllObjects())
        if (go->activeInHierarchy() && go->name() == name) return go;
    return nullptr;
}

void GameObject::SetName(std::string name) { name_ = std::move(name); }

void GameObject::AttachComponent(std::shared_ptr<Component> c, std::uint32_t hooks) {
    Component* raw = c.get();
    raw->go_ = std::static_pointer_cast<GameObject>(shared_from_this());
    raw->goRaw_ = this;
    raw->hooks_ = hooks;
    components_.push_back(c);
    World::RegisterComponent(c);
    if (World::constructing()) {
        // While the World is constructing, waking waits. Until deferred_ is cleared, RefreshActive
        // and SetEnabled pass this component by, so it cannot wake early through them.
        raw->deferred_ = true;
        World::QueueDeferred(std::move(c));
        return;
    }
    if (!activeInHierarchy_) return;  // woken when the object is first shown
    // Set before the call, so an Awake that hides and shows its own object does not get woken a
    // second time.
    raw->awakened_ = true;
    detail::CallAwake(raw);
    // Awake may have destroyed or disabled the component, hidden the object, or already caused the
    // enabling through a nested call, hence the four tests.
    if (raw->IsAlive() && raw->enabled_ && !raw->enabledState_ && activeInHierarchy_) {
        raw->enabledState_ = true;
        World::QueueStart(raw);
        raw->OnEnable();
    }
}

void GameObject::SetActive(bool on) {
    if (destroyed_) return;
    // The object's own wish is kept even under a hidden parent. Showing a child there changes
    // nothing yet; its callbacks come when the parent is shown.
    activeSelf_ = on;
    Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    // An unchanged state ends the walk here, children included, since theirs depends on this one.
    // This also keeps a child with activeSelf_ off hidden when its parent appears.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    detail::ObjectsChanged();
    auto comps = components_;
    if (now) {
        for (auto& c : comps) {
            // A callback has hidden the object again. The nested call has already done the hiding,
            // and the remaining components wait for the next showing.
            if (!activeInHierarchy_) break;
            if (!c->IsAlive() || c->deferred_ || c.get() == transform_) continue;
            if (!c->awakened_) {
                c->awakened_ = true;
                detail::CallAwake(c.get());
            }
            if (c->IsAlive() && c->enabled_ && !c->enabledState_ && activeInHierarchy_) {
                c->enabledState_ = true;
                // OnEnable comes with every showing, but a component that has started is not
                // queued again.
                if (!c->started_) World::QueueStart(c.get());
                c->OnEnable();
            }
        }
    } else {
        for (auto& c : comps) {
            if (!c->IsAlive() || c.get() == transform_) continue;
            if (c->enabledState_) {
                // Cleared before the call, so hiding or disabling again from inside OnDisable does
                // not repeat it.
                c->enabledState_ = false;
                c->OnDisable();
            }
            // Hiding ends the sequences of disabled components too, and showing does not bring
            // them back. SetEnabled has no such step.
            World::StopAllCoroutines(c.get());
        }
    }
    auto children = transform_->children_;
    for (Transform* child : children) {
        // Passes the current state and not `now`, because a callback above may have switched the
        // object again.
        if (Exists(child)) child->gameObject()->RefreshActive(activeInHierarchy_);
    }
}

void GameObject::SetSceneRecursive(int scene) {
    scene_ = scene;
    detail::ObjectsChanged();
    for (Transform* child : transform_->children_) child->gameObject()->SetSceneRecursive(scene);
}

void GameObject::RequestDestroy() {
    if (pendingDestroy_) return;
    pendingDestroy_ = true;
    World::QueueDestroy(this);
}

void GameObject::DestroyNow() {
    if (destroyed_) return;
    auto self = shared_from_this();  // keep alive while tearing down
    if (activeInHierarchy_) {
        // Hiding first gives every enabled component in the subtree its OnDisable before any
        // OnDestroy.
        activeSelf_ = false;
        Transform* p = transform_->parent();
        RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
    }
    // Each child erases itself from children_ while it is torn down, so the loop needs a copy.
    // Children go before this object's own components get OnDestroy.
    auto children = transform_->children_;
    for (Transform* child : children) {
        if (Exists(child)) child->gameObject()->DestroyNow();
    }
    auto comps = components_;
    for (auto& c : comps) {
        if (!c->IsAlive()) continue;
        World::StopAllCoroutines(c.get());
        // OnDestroy pairs with Awake: a component on an object that was never shown gets neither.
        if (c->awakened_ && c.get() != transform_) c->OnDestroy();
    }
    // Marked in a second pass, so during OnDestroy a component can still reach siblings not yet
    // marked as destroyed.
    for (auto& c : comps) c->destroyed_ = true;
    detail::ObjectsChanged();
    if (Transform* p = transform_->parent_) {
        std::erase(p->children_, transform_);
        transform_->parent_ = nullptr;
    }
    transform_->children_.clear();
    destroyed_ = true;
    components_.clear();
    // transform_ is a raw pointer, so the Transform stays in the list and lives as long as the
    // dead object is held.
    components_.push_back(std::static_pointer_cast<Component>(transform_->shared_from_this()));
    detail::W().objectsDirty = true;
    detail::ObjectsChanged();
}

// ---- Component ----

Component::Component() { worldOwned_ = true; }
Component::~Component() = default;

Transform* Component::transform() const { return gameObject() ? gameObject()->transform() : nullptr; }
const std::string& Component::name() const {
    static const std::string empty;
    return gameObject() ? gameObject()->name() : empty;
}
void Component::SetName(std::string name) {
    if (gameObject()) gameObject()->SetName(std::move(name));
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // enabled_ is the wish and enabledState_ what the callbacks have been told. On a hidden,
    // unwoken or deferred component only the wish changes, and it is read when the component is
    // later woken or shown.
    if (!gameObject() || !gameObject()->activeInHierarchy() || !awakened_ || deferred_) return;
    if (on && !enabledState_) {
        enabledState_ = true;
        if (!started_) World::QueueStart(this);
        OnEnable();
    } else if (!on && enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject() && gameObject()->activeInHierarchy() && awakened_;
}

bool Component::OnMessage(const std::string&, const std::string&) { return false; }

void Component::RequestDestroy() {
    if (pendingDestroy_) return;
    if (gameObject() && static_cast<Component*>(gameObject()->transform()) == this) {
        Log::Warning("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    pendingDestroy_ = true;
    World::QueueDestroy(this);
}

void Component::DestroyNow() {
    if (destroyed_) return;
    if (gameObject() && static_cast<Component*>(gameObject()->transform()) == this) return;
    // Erasing from components_ below may drop the last other reference while this method is still
    // running.
    auto self = shared_from_this();
    if (enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
    World::StopAllCoroutines(this);
    if (awakened_) OnDestroy();
    destroyed_ = true;
    if (gameObject()) {
        std::erase_if(gameObject()->components_, [this](const std::shared_ptr<Component>& c) { return c.get() == this; });
    }
    detail::W().objectsDirty = true;
    detail::ObjectsChanged();
}

CoroutineHandle Component::StartCoroutine(Co co) {
    // Tested before Release, so a refused sequence is still owned by `co`. Only the object must be
    // showing; a disabled component may start one. An empty `co` also gives 0, but without a
    // warning.
    if (destroyed_ || !gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warning("a timed sequence cannot start on the hidden or destroyed object '" + name() + "'");
        return 0;
    }
    auto h = co.Release();
    if (!h) return 0;
    return World::StartCoroutine(this, h);
}

void Component::StopCoroutine(CoroutineHandle handle) { World::StopCoroutine(this, handle); }
void Component::StopAllCoroutines() { World::StopAllCoroutines(this); }
int Component::RunningCoroutines() const { return World::CountCoroutines(this); }

}  // namespace engine
