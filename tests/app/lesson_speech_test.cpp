#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_front_end.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/key_script.h"

namespace {

namespace fs = std::filesystem;

// The headless device, its captions kept beyond the driver that owns it.
struct Listening : frontends::headless::HeadlessDevice {
  explicit Listening(std::vector<frontends::LessonCaption>& into) : into(into) {}
  void showCaption(const frontends::LessonCaption& caption) override { into.push_back(caption); }
  std::vector<frontends::LessonCaption>& into;
};

// The menu items a key file names, in order, its comments left out.
std::vector<std::string> ItemsNamed(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> items;
  const std::regex item(R"(\{item [^}]+\})");
  for (std::string line; std::getline(file, line);) {
    line = line.substr(0, line.find('#'));
    for (std::sregex_iterator i(line.begin(), line.end(), item), end; i != end; ++i) items.push_back(i->str());
  }
  return items;
}

// Every shipped lesson speaks to the class: played, it shows a caption before its first run
// and a new one at every results screen (what happened, what comes next), and it names the
// menu items it chooses; its pauses, passed headless, leave its keys as they were.
TEST(LessonSpeech, EveryLessonCaptionsEachStepAndNamesItsItems) {
  std::size_t lessons = 0;
  for (const auto& entry : fs::directory_iterator(std::string(CIRCULUS_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() != ".keys") continue;
    ++lessons;
    const std::string path = entry.path().string();
    std::string error;
    auto script = frontends::KeyScript::Load(path, error);
    ASSERT_TRUE(script) << error;
    std::vector<frontends::LessonCaption> captions;
    auto device = std::make_unique<Listening>(captions);
    app::Options options;
    options.frontEnd = app::FrontEndChoice::Headless;
    const std::string results = ::testing::TempDir() + "speech_" + entry.path().stem().string() + ".csv";
    fs::remove(results);
    options.resultsFile = results;
    const std::string saved = ::testing::TempDir() + "speech_" + entry.path().stem().string() + ".saved.keys";
    options.saveKeysFile = saved;
    ASSERT_EQ(app::RunOverDevice(options, std::move(device), std::move(*script), 0, machine::ClockKind::Virtual), 0);
    // One row for each results screen; a caption for the first run and one at each screen.
    std::ifstream table(results);
    std::size_t rows = 0;
    for (std::string line; std::getline(table, line);) ++rows;
    ASSERT_GE(rows, 2u) << path;
    EXPECT_GE(captions.size(), rows) << path;  // the header row stands for the first run
    for (const auto& caption : captions) {
      EXPECT_FALSE(caption.text.empty()) << path;
      EXPECT_FALSE(caption.waiting) << path;  // nobody watches: no pause is held
    }
    // Every choice the menu took, as the saved session names it, is named so in the lesson.
    EXPECT_EQ(ItemsNamed(path), ItemsNamed(saved)) << path;
  }
  EXPECT_EQ(lessons, 10u);
}

}  // namespace
