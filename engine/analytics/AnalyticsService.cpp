#include "engine/analytics/AnalyticsService.h"

namespace engine {
namespace {

AnalyticsService* currentService = nullptr;

}  // namespace

AnalyticsService::~AnalyticsService() {
  if (currentService == this) currentService = nullptr;
}

AnalyticsService* AnalyticsService::Current() {
  return currentService;
}

void AnalyticsService::SetCurrent(AnalyticsService* service) {
  currentService = service;
}

}  // namespace engine
