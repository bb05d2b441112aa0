// The "Your data" panel shows what the local analytics file holds and deletes it behind a confirmation;
// with the file's switch on, the next event starts a new file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/EngineComponents.h"
#include "engine/analytics/AnalyticsFileView.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/foundation/GameSettings.h"
#include "game/menus/SettingsMenuController.h"
#include "game/menus/YourDataPanelController.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using BrindlewoodGames::GameSettings;

namespace {

// Counts a last line even when it has no newline, and gives 0 for a file that cannot be opened.
int LineCount(const std::filesystem::path& file) {
  std::ifstream in(file);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// Runs the real analytics writer and the shipped settings screen on one temporary folder, so the
// panel reads the file that the writer has just written.
class YourDataPanelTest : public testing_support::SceneFixture {
 protected:
  // The writer is given a function that looks the switch up in the store, not a fixed value, so a
  // click on the settings screen reaches it without building it again.
  YourDataPanelTest()
      : store(folder.Path()),
        analytics(folder.Path(), [this] { return GameSettings::IsAnalyticsFileOn(store); }) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::SettingsStore::SetCurrent(&store);
    engine::AnalyticsService::SetCurrent(&analytics);
    engine::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto loaded = engine::Resources::LoadTemplate("Prefabs/UI/SettingsScreen");
    // When the template does not load, screen and panel stay null; the tests therefore assert on
    // panel before using it.
    screen = loaded ? engine::Instantiate(*loaded, canvas->transform()) : nullptr;
    panel = screen ? screen->GetComponentInChildren<YourDataPanelController>(true) : nullptr;
  }
  // Both services point at members of this fixture, so they are cleared before those members are
  // destroyed.
  ~YourDataPanelTest() override {
    engine::AnalyticsService::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
  }
  // Writes one event per mission, numbered from 1 on each call, with the number repeated in the
  // name so that a test can tell the events apart.
  void Events(int count) {
    for (int i = 1; i <= count; ++i)
      analytics.MissionStarted(i, {{"missionName", "Battle " + std::to_string(i)}});
  }
  std::filesystem::path File() const { return folder / engine::JsonLinesAnalytics::kFileName; }

  // The folder comes first because the store and the writer are both built from its path, and the
  // store comes before the writer that consults it.
  testing_support::TempDirectory folder;
  engine::SettingsStore store;
  engine::JsonLinesAnalytics analytics;
  engine::GameObject* screen = nullptr;
  YourDataPanelController* panel = nullptr;
};

TEST_F(YourDataPanelTest, ShowsTheFilesPlaceSizeAndLastFiveEventsOldestFirst) {
  ASSERT_NE(panel, nullptr);
  Events(7);
  // The events were written behind the panel's back, so it has to read the file again before its
  // texts are checked.
  panel->Refresh();
  const auto size = std::filesystem::file_size(File());
  EXPECT_EQ(panel->fileText->text,
            "analytics.jsonl, " + YourDataPanelController::SizeText(size) + "\nin " + folder.Path().string());
  const std::string& events = panel->eventsText->text;
  // Five lines are joined by four newlines, with none at the end. Of seven events, 3 to 7 remain,
  // so "Battle 2" is the newest one that must be missing.
  EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 4) << events;
  EXPECT_EQ(events.find("Battle 2"), std::string::npos) << "only the last five";
  EXPECT_LT(events.find("Started 3  Battle 3"), events.find("Started 7  Battle 7"));
  // The panel's switch is the analytics file's own.
  const auto* settings = screen->GetComponent<SettingsMenuController>();
  EXPECT_TRUE(settings->analyticsText->transform()->IsChildOf(panel->transform()));
}

TEST_F(YourDataPanelTest, DeletesTheFileOnlyAfterTheConfirmationAndTheNextEventStartsANewOne) {
  ASSERT_NE(panel, nullptr);
  StepFrames(1);
  Events(3);
  // The first press only swaps the delete button for the confirmation. Cancelling closes it, and
  // the three recorded lines must still be there.
  panel->deleteButton->onClick.Invoke();
  EXPECT_TRUE(panel->confirmation->activeSelf());
  EXPECT_FALSE(panel->deleteButton->gameObject()->activeSelf());
  panel->cancelDeleteButton->onClick.Invoke();
  EXPECT_FALSE(panel->confirmation->activeSelf());
  EXPECT_EQ(LineCount(File()), 3) << "kept";

  panel->deleteButton->onClick.Invoke();
  panel->confirmDeleteButton->onClick.Invoke();
  EXPECT_FALSE(std::filesystem::exists(File()));
  // rfind with position 0 matches only at the very start, so this is a "begins with" test that
  // leaves the rest of the text free.
  EXPECT_EQ(panel->fileText->text.rfind("No analytics.jsonl (nothing recorded)", 0), 0u)
      << panel->fileText->text;
  EXPECT_EQ(panel->eventsText->text, "No events recorded");
  EXPECT_FALSE(panel->deleteButton->interactable);

  // The writer had the file open: its next event goes into a new file, not into the deleted one.
  Events(1);
  // One line, not four: the new file does not bring back the deleted events.
  EXPECT_EQ(LineCount(File()), 1);
  // With the switch off nothing comes back.
  screen->GetComponent<SettingsMenuController>()->AnalyticsSwitchClicked();
  panel->deleteButton->onClick.Invoke();
  panel->confirmDeleteButton->onClick.Invoke();
  Events(1);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(YourDataPanelTest, WhatStandsInTheFilesPlaceIsNeverDeletedUnlessItIsAFile) {
  ASSERT_NE(panel, nullptr);
  // Opening a named pipe for reading normally waits until someone opens it for writing. The panel
  // therefore has to look at the kind of file before it opens it, or this test would hang.
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  panel->Refresh();
  EXPECT_EQ(panel->fileText->text.rfind("analytics.jsonl is not a regular file", 0), 0u);
  EXPECT_FALSE(panel->deleteButton->interactable);
  // Calls the handler directly, past the disabled button, so the handler itself must refuse to
  // delete what is not a regular file.
  panel->ConfirmDeleteClicked();
  EXPECT_TRUE(std::filesystem::is_fifo(File()));
}

TEST(YourDataLinesTest, EachEventReadsAsOneShortLine) {
  // The time keeps month, day, hour and minute; "Mission" is dropped from the event's name, and
  // the mission number follows when there is one. Parts of the wrong type, such as a numeric time
  // or parameters given as an array, are left out, so the third row shows just "Completed". A line
  // without an event, or one that is not JSON, is called unreadable.
  const struct {
    const char* json;
    const char* shown;
  } cases[] = {
      {R"({"time":"2025-01-31T18:04:05.123Z","event":"MissionStarted","mission":3,"parameters":{"missionName":"3"}})",
       "01-31 18:04  Started 3  3"},
      {R"({"time":"2025-02-01T09:00:00.000Z","event":"MissionFailed","parameters":{"missionName":"Battle Lost"}})",
       "02-01 09:00  Failed  Battle Lost"},
      {R"({"event":"MissionCompleted","time":7,"parameters":[]})", "Completed"},
      {R"({"time":"2025"})", "(unreadable line)"},
      {"not json at all", "(unreadable line)"},
  };
  for (const auto& c : cases) EXPECT_EQ(YourDataPanelController::EventLine(c.json), c.shown) << c.json;
  // Units step by 1024: 1536 / 1024 = 1.5 KB. Plain bytes are shown whole, larger units with one
  // decimal.
  EXPECT_EQ(YourDataPanelController::SizeText(312), "312 bytes");
  EXPECT_EQ(YourDataPanelController::SizeText(1536), "1.5 KB");
  EXPECT_EQ(YourDataPanelController::SizeText(2 * 1024 * 1024), "2.0 MB");
}

TEST(AnalyticsFileViewTest, ReadsOnlyTheTailOfALargeFileAndSkipsItsCutFirstLineAndAnUnfinishedLast) {
  testing_support::TempDirectory folder;
  const std::filesystem::path file = folder / "analytics.jsonl";
  {
    // The inner block closes the stream, so everything is on disk before it is read. The file
    // comes to about 229,000 bytes, enough for the reader to take only its tail.
    std::ofstream out(file);
    for (int i = 0; i < 20000; ++i) out << "{\"n\":" << i << "}\n";
    out << "{\"half";  // a line still being written
  }
  const engine::AnalyticsFileView view = engine::AnalyticsFileView::Read(file, 3);
  EXPECT_TRUE(view.regular);
  // The size is that of the whole file, even though only the tail was read.
  EXPECT_EQ(view.sizeBytes, std::filesystem::file_size(file));
  EXPECT_EQ(view.lastLines, (std::vector<std::string>{"{\"n\":19997}", "{\"n\":19998}", "{\"n\":19999}"}));
  // A tail holding fewer lines than asked gives what it has, none of them cut.
  const engine::AnalyticsFileView all = engine::AnalyticsFileView::Read(file, 100000);
  // More lines are asked for than exist, yet fewer than 20000 come back: the size of the tail sets
  // the limit, not only the requested count.
  EXPECT_LT(all.lastLines.size(), 20000u);
  EXPECT_EQ(all.lastLines.front().front(), '{');
  EXPECT_FALSE(engine::AnalyticsFileView::Read(folder / "missing", 5).exists);
}

}  // namespace
