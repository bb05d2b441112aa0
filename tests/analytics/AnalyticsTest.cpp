/*
 * Plays one scripted session into the analytics sinks and checks what each of them kept: the file
 * sink through the lines it wrote, the recording sink through its list of events. Two tests put an
 * obstacle in the file sink's way and expect a single warning while the session runs to its end.
 * The last one checks how the current service is registered and cleared.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using testing_support::TempDirectory;

namespace {

// A file that cannot be opened gives an empty list, which the caller's check of the line count
// then reports.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What every sink receives in a short session: a battle won, then one given up.
void PlaySession(AnalyticsService& analytics) {
  analytics.Initialize();
  analytics.Initialize();  // every copy of the bridge sets the service up
  analytics.MissionStarted(4, {{"missionName", "4"}});
  analytics.MissionCompleted({{"missionName", "4"}, {"boss", "true"}});
  analytics.MissionStarted(5, {});
  // A line break, quotes and two bytes that are not valid UTF-8: written raw, the break would
  // split the event over two lines.
  analytics.MissionFailed({{"missionName", "line\nbreak \"quoted\" \xff\xfe"}});
}

// UTC ISO-8601 with milliseconds, "2025-01-31T18:04:05.123Z"; 'd' stands for a digit.
bool IsUtcTime(const std::string& text) {
  const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
  // Equal lengths keep the index within the text in the loop below.
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
      return false;
  }
  return true;
}

}  // namespace

// The first sink writes one event and is destroyed before the second opens the same folder, so
// five lines mean one kept from before plus four from the session. The two Initialize calls add no
// line.
TEST(AnalyticsTest, JsonLinesWritesOneParsableLinePerEventAndAppendsAcrossSessions) {
  TempDirectory dir;
  { JsonLinesAnalytics(dir / "data").MissionStarted(3, {{"missionName", "3"}}); }
  JsonLinesAnalytics analytics(dir / "data");
  PlaySession(analytics);

  const std::vector<std::string> lines = ReadLines(dir / "data/analytics.jsonl");
  ASSERT_EQ(lines.size(), 5u);
  std::vector<nlohmann::ordered_json> events;
  for (const std::string& line : lines) {
    // The ordered form keeps the keys as they stand in the line, so the check of the first key
    // below sees the written order.
    events.push_back(nlohmann::ordered_json::parse(line));
    const auto& event = events.back();
    EXPECT_TRUE(IsUtcTime(event["time"].get<std::string>())) << line;
    EXPECT_EQ(event.begin().key(), "time");
  }
  EXPECT_EQ(events[0]["event"], "MissionStarted");
  EXPECT_EQ(events[0]["mission"], 3);
  EXPECT_EQ(events[1]["mission"], 4);
  EXPECT_EQ(events[2]["event"], "MissionCompleted");
  // Completing passes no mission number, and the key is left out rather than filled from the
  // mission started before.
  EXPECT_FALSE(events[2].contains("mission"));
  // Ordered objects also compare by key order, so "boss" is expected first although the session
  // names "missionName" first.
  EXPECT_EQ(events[2]["parameters"], (nlohmann::ordered_json{{"boss", "true"}, {"missionName", "4"}}));
  EXPECT_EQ(events[3]["parameters"], nlohmann::ordered_json::object());
  EXPECT_EQ(events[4]["event"], "MissionFailed");
  // Each of the two invalid bytes becomes one replacement character, U+FFFD, which is EF BF BD in
  // UTF-8.
  EXPECT_EQ(events[4]["parameters"]["missionName"], "line\nbreak \"quoted\" \xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(AnalyticsTest, JsonLinesThatCannotWriteWarnsOnceAndCarriesOn) {
  TempDirectory dir;
  // An ordinary file stands where the sink wants its folder, so nothing can be created inside it.
  std::ofstream(dir / "not-a-directory") << "x";
  Log::SetEcho(false);
  LogCapture log;
  JsonLinesAnalytics analytics(dir / "not-a-directory");
  PlaySession(analytics);
  Log::SetEcho(true);
  // Four events fail to be written, yet only one warning is expected.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("analytics.jsonl", LogLevel::Warning));
}

// A FIFO in the file's place would block the open, or take the events, with or without a process reading it.
TEST(AnalyticsTest, JsonLinesInAFifosPlaceNeitherBlocksNorWritesIntoIt) {
  // Without a reader, a plain open for writing would wait for one; with a reader it would succeed
  // and the events would go into the pipe.
  for (const bool withReader : {false, true}) {
    SCOPED_TRACE(withReader);
    TempDirectory dir;
    const std::filesystem::path fifo = dir / "analytics.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // O_NONBLOCK lets the reading end open with no writer present, and keeps the read below from
    // waiting.
    const int reader = withReader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    Log::SetEcho(false);
    LogCapture log;
    JsonLinesAnalytics analytics(dir.Path());
    PlaySession(analytics);
    Log::SetEcho(true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    if (withReader) {
      EXPECT_TRUE(log.Contains("not a regular file", LogLevel::Warning));
      char byte = 0;
      // A result of 0 means no writer holds the pipe and -1 that nothing is there to read; 1 would
      // mean that an event got in.
      EXPECT_LE(::read(reader, &byte, 1), 0);
      ::close(reader);
    }
  }
}

TEST(AnalyticsTest, RecordingKeepsEventsInOrder) {
  RecordingAnalytics analytics;
  PlaySession(analytics);
  // Both calls are counted, but neither appears among the four events.
  EXPECT_EQ(analytics.InitializeCount(), 2);
  const auto& events = analytics.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].name, AnalyticsEvent::kMissionStarted);
  EXPECT_EQ(events[0].missionNumber, 4);
  EXPECT_EQ(events[0].parameters, (AnalyticsParameters{{"missionName", "4"}}));
  EXPECT_EQ(events[1].name, AnalyticsEvent::kMissionCompleted);
  EXPECT_EQ(events[1].missionNumber, std::nullopt);
  EXPECT_EQ(events[2].missionNumber, 5);
  EXPECT_EQ(events[3].name, AnalyticsEvent::kMissionFailed);
  analytics.Clear();
  EXPECT_TRUE(analytics.Events().empty());
}

// The service registers a plain pointer to an object local to the block, so its destruction must
// clear the registration, or Current would return a dangling pointer. The first check needs
// earlier tests to have left no service behind.
TEST(AnalyticsTest, CurrentServiceIsClearedWhenItIsDestroyed) {
  EXPECT_EQ(AnalyticsService::Current(), nullptr);
  {
    RecordingAnalytics analytics;
    AnalyticsService::SetCurrent(&analytics);
    AnalyticsService::Current()->MissionStarted(1, {});
    EXPECT_EQ(analytics.Events().size(), 1u);
  }
  EXPECT_EQ(AnalyticsService::Current(), nullptr);
}
