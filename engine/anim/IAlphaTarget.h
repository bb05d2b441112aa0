#pragma once
// What an Animator fades: a sprite renderer or canvas group implements this so animators need not know them.

namespace engine {

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
