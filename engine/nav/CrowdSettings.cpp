#include "engine/nav/CrowdSettings.h"

#include <DetourCrowd.h>

namespace engine {

namespace {

constexpr float kHeight = 2.0f;  // agents stand on a flat mesh; height only matters to Detour

struct Sampling {
  unsigned char divisions, rings, depth;
};
constexpr Sampling kSampling[kAvoidanceQualityCount] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

}  // namespace

void ConfigureAvoidancePresets(dtCrowd& crowd) {
  // Detour's defaults for the weights and the time horizon; only the sampling differs per quality. The
  // crowd sample's stronger pull towards the wanted velocity (0.5) leaves a gathered group jostling.
  dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
  for (int quality = 0; quality < kAvoidanceQualityCount; ++quality) {
    params.adaptiveDivs = kSampling[quality].divisions;
    params.adaptiveRings = kSampling[quality].rings;
    params.adaptiveDepth = kSampling[quality].depth;
    crowd.setObstacleAvoidanceParams(quality, &params);
  }
}

dtCrowdAgentParams MakeCrowdAgentParams(float radius, float speed, float acceleration,
                                        AvoidanceQuality quality) {
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = kHeight;
  params.maxAcceleration = acceleration;
  params.maxSpeed = speed;
  params.collisionQueryRange = radius * 12;
  params.pathOptimizationRange = radius * 30;
  // No separation steering: it pushes over the whole query range, so an agent resting near a goal holds a
  // walker short of it. The crowd's collision pass alone keeps agents from overlapping.
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = static_cast<unsigned char>(quality);
  return params;
}

}  // namespace engine
