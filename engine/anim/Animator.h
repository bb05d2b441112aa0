#pragma once
// Poses driven by named flags. Game code sets flags ("isAttacking", "isWalking", "isDead"); each state of
// the same name eases its pose in while the flag holds and eases it back out when the flag clears. A state
// may also loop a periodic offset while its flag holds (a walk bob, an attack lunge), and one state may be
// the entrance that plays each time the animator is enabled.
//
// Poses are offsets from the rest transform captured at Awake, applied to `visual` (this object's own
// transform when unset). The animator remembers what it applied last frame and takes exactly that back off
// before adding the new offsets, so Update code that moves the same transform keeps its movement. Something
// that overwrites the position after the animators run (a navigation agent) wins over the offset: give such
// objects a child visual to animate.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class IAlphaTarget;
class IAnchoredPositionTarget;

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false for a flag never set
  // A flag that clears itself once its state has fully arrived (at the next advance when it has no state).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Restarts a state at a point of its ease (0: the beginning), and its loop from the start. Unknown names
  // are ignored with a warning.
  void Play(std::string_view stateName, float normalizedTime = 0);
  // The most recently entered state whose flag still holds, else the entrance state, else empty.
  const std::string& currentStateName() const;

  // States read from the template at Awake; code may add more.
  void AddState(AnimatorState state);
  const std::vector<AnimatorState>& states() const { return _states; }
  // How far a state's pose currently applies, 0 (rest) to 1 (the full pose); 0 for unknown names.
  float StateWeight(std::string_view stateName) const;

  // Advances every state by `deltaTime` and applies the poses; the AnimatorSystem calls it each frame.
  void Advance(float deltaTime);

  Ref<Transform> visual;  // what the poses move; this object's transform when unset
  // Flags set when the animator wakes, so a scene can open in a pose (a panel that starts shown); their
  // states ease in from the first frame.
  std::vector<std::string> startFlags;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  struct Flag {
    std::string name;
    bool value = false;
    bool trigger = false;
  };
  struct Progress {
    int flag = -1;         // index into _flags; -1 for the entrance
    float from = 0;        // weight when the current ease began
    float to = 0;          // weight it eases toward
    float elapsed = 0;     // seconds into the current ease
    float loopTime = 0;    // seconds into the loop
    uint64_t entered = 0;  // order of entering, for the current state
  };
  struct Applied {
    Vec2 position, anchored, scale;
    float rotation = 0, alpha = 0;
    bool operator==(const Applied&) const = default;
  };

  int FlagIndex(std::string_view name) const;
  int FindOrAddFlag(std::string_view name);
  int StateIndex(std::string_view name) const;
  float Weight(size_t state) const;
  void Retarget(size_t state, float goal);
  void RestartAll();
  bool IsAtRest() const;
  Applied Compose() const;
  void Write(const Applied& next);

  std::vector<std::string> _stateTexts;  // the template's form of the states
  std::vector<AnimatorState> _states;
  std::vector<Progress> _progress;  // one per state
  std::vector<Flag> _flags;
  uint64_t _enterCount = 0;
  Transform* _target = nullptr;
  Ref<Transform> _targetRef;
  Ref<Component> _alphaOwner, _anchoredOwner;
  IAlphaTarget* _alpha = nullptr;
  IAnchoredPositionTarget* _anchored = nullptr;
  Vec2 _restScale{1, 1};
  float _restAlpha = 1;
  Applied _applied;
  // Every pose has eased out, no loop runs and nothing is owed to the object: advancing would change
  // nothing until a flag, a state or a restart does, so the animator is passed over until then.
  bool _resting = false;
  size_t _systemIndex = SIZE_MAX;
};

}  // namespace engine
