#pragma once
// A burst of particles: Play emits `burstCount` particles at once from this object's world position, in
// random directions at a random speed in [minSpeed, maxSpeed]; they fall with `gravity`, fade from
// startColor to endColor and die after `lifetime`. The pool is sized once at Awake (again only when
// burstCount grows), so simulating allocates nothing. The renderer reads the live particles; this
// component draws nothing.
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Particle {
  Vec2 position;  // world space
  Vec2 velocity;
  float age = 0;
  float size = 0;
  Color color;
};

class ParticleSystem : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  const char* TypeName() const override { return kTypeName; }
  ~ParticleSystem() override;
  void Fields(FieldVisitor& visitor) override;

  // Emits a burst (replacing particles still alive); with children, every particle system below too.
  void Play(bool withChildren = true);
  // Removes every live particle; with children, below too.
  void Stop(bool withChildren = true);
  bool isPlaying() const { return _aliveCount > 0; }

  std::span<const Particle> particles() const { return {_pool.data(), _aliveCount}; }

  bool playOnAwake = true;
  int burstCount = 10;  // a negative count emits nothing
  float lifetime = 1;   // seconds
  float minSpeed = 1;
  float maxSpeed = 2;
  float gravity = 0;  // downward acceleration, units per second squared
  float size = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::Clear();
  std::string sprite;  // resource path of the particle's sprite

  void Awake() override;
  void Update() override;

 private:
  void Emit();
  void Simulate(float deltaTime);
  void ReservePool(size_t count);

  std::vector<Particle> _pool;  // live particles first
  size_t _aliveCount = 0;
};

}  // namespace engine
