/*
 * Emits bursts of particles and moves them on each frame, all in one vector whose first
 * _aliveCount slots are live. Play and Awake reach Emit, which rewrites those slots from the
 * front; Update runs Simulate, which ages them and closes the gaps. Stop only sets the count to
 * zero, so the storage stays ready for the next burst.
 */
#include "engine/fx/ParticleSystem.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SpareBuffers.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("playOnAwake", playOnAwake);
  visitor.Field("burstCount", burstCount);
  visitor.Field("lifetime", lifetime);
  visitor.Field("minSpeed", minSpeed);
  visitor.Field("maxSpeed", maxSpeed);
  visitor.Field("gravity", gravity);
  visitor.Field("size", size);
  visitor.Field("startColor", startColor);
  visitor.Field("endColor", endColor);
  visitor.Field("sprite", sprite);
}

// Hit and death effects come and go all battle long: each pool takes the memory of one destroyed before.
ParticleSystem::~ParticleSystem() {
  SpareBuffers<std::vector<Particle>>::Give(_pool);
}

// Grows capacity only: the existing particles are copied into the roomier buffer before the old
// one is handed on, and the caller still has to resize.
void ParticleSystem::ReservePool(size_t count) {
  if (_pool.capacity() >= count) return;
  std::vector<Particle> roomier = SpareBuffers<std::vector<Particle>>::Take(count);
  roomier.assign(_pool.begin(), _pool.end());
  SpareBuffers<std::vector<Particle>>::Give(_pool);
  _pool = std::move(roomier);
}

void ParticleSystem::Awake() {
  const auto count = static_cast<size_t>(std::max(burstCount, 0));
  ReservePool(count);
  _pool.resize(count);
  if (playOnAwake) Emit();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

namespace {
// The systems of one Play or Stop; neither runs game code, so one list serves every call.
std::vector<ParticleSystem*>& SystemsBelow(const GameObject& object) {
  static std::vector<ParticleSystem*> systems;
  object.GetComponentsInChildren(systems);
  return systems;
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    Emit();
    return;
  }
  for (ParticleSystem* system : SystemsBelow(*gameObject())) system->Emit();
}

void ParticleSystem::Stop(bool withChildren) {
  if (!withChildren) {
    _aliveCount = 0;
    return;
  }
  for (ParticleSystem* system : SystemsBelow(*gameObject())) system->_aliveCount = 0;
}

void ParticleSystem::Emit() {
  const size_t count = static_cast<size_t>(std::max(burstCount, 0));
  // The pool never shrinks: after a burst of 10, a burstCount of 4 rewrites slots 0 to 3 and
  // leaves the rest unused past _aliveCount.
  if (_pool.size() < count) {
    ReservePool(count);
    _pool.resize(count);
  }
  // Read once per burst; particles already out do not follow the object when it moves.
  const Vec2 origin = transform()->position().xy();
  for (size_t i = 0; i < count; ++i) {
    const float angle = Random::Range(0.0f, 2 * Mathf::PI);
    // Sorted here so that swapped fields still work: minSpeed 3 with maxSpeed 1 draws between 1
    // and 3.
    const float speed = Random::Range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
    _pool[i] = {origin, Vec2{std::cos(angle), std::sin(angle)} * speed, 0, size, startColor};
  }
  _aliveCount = count;
}

void ParticleSystem::Simulate(float deltaTime) {
  size_t i = 0;
  while (i < _aliveCount) {
    Particle& p = _pool[i];
    p.age += deltaTime;
    // Written as a negation so that a NaN age or lifetime also ends the particle, and a zero
    // lifetime ends it before the division below.
    if (!(p.age < lifetime)) {
      p = _pool[--_aliveCount];  // the last live particle takes this place
      // The index stays put because the particle moved in has not been stepped yet. With 3 alive
      // and slot 0 expired, slot 2 is copied to slot 0, the count becomes 2 and slot 0 is run
      // again.
      continue;
    }
    // Velocity changes before position, so gravity already counts in this step: from rest, gravity
    // 10 over 0.1 s gives a velocity of -1 and a move of -0.1.
    p.velocity.y -= gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    p.color = Color::Lerp(startColor, endColor, p.age / lifetime);
    ++i;
  }
}

}  // namespace engine
