#pragma once
// The Detour crowd settings every agent of the battlefield shares: the avoidance presets a surface gives
// its crowd and the parameters an agent joins it with. Kept in one place so the engine's crowd and the
// bare crowd of the benchmarks run the same settings.
class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

// How thoroughly agents sample velocities to steer around each other, from the cheapest to the most
// thorough; the number is the crowd's avoidance preset and the samples an agent tests per frame follow
// in brackets. The sampling is that of Detour's crowd sample; the weights stay the crowd's defaults.
enum class AvoidanceQuality {
  Low = 0,     // 5 directions, 2 rings, 1 refinement (11 samples)
  Medium = 1,  // 5 directions, 2 rings, 2 refinements (22)
  Good = 2,    // 7 directions, 2 rings, 3 refinements (45)
  High = 3,    // 7 directions, 3 rings, 3 refinements (66)
};
inline constexpr int kAvoidanceQualityCount = 4;

// Sets the crowd's avoidance presets 0 to 3 to the four qualities above.
void ConfigureAvoidancePresets(dtCrowd& crowd);

// What an agent of this radius, speed and acceleration (world units, per second) joins the crowd with.
dtCrowdAgentParams MakeCrowdAgentParams(float radius, float speed, float acceleration,
                                        AvoidanceQuality quality);

}  // namespace engine
