#pragma once
// The confetti of a new best score: a burst of paper pieces in the cell colours that flies up
// from the record banner, tumbles down and fades. Each colour is a particle system of its own
// that destroys its object once its last piece is gone.
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace RecordConfetti {
// Starts the burst at a world point; returns the particle objects (for tests).
std::vector<engine::GameObject*> Play(engine::Vector3 world);
}  // namespace RecordConfetti
