/*
 * Keeps one process-wide pointer to the current analytics service, cleared by that service's
 * destructor and by a static reset.
 */
#include "engine/analytics/AnalyticsService.h"

#include "engine/core/StaticResets.h"

namespace engine {
namespace {

AnalyticsService* currentService = nullptr;

const StaticResets::Registrar kReset{[] { currentService = nullptr; }};

}  // namespace

AnalyticsService::~AnalyticsService() {
  // Compares first, so destroying a service that has been replaced leaves its successor in place.
  if (currentService == this) currentService = nullptr;
}

AnalyticsService* AnalyticsService::Current() {
  return currentService;
}

void AnalyticsService::SetCurrent(AnalyticsService* service) {
  currentService = service;
}

}  // namespace engine
