#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using test_support::ReadFile;

// The exit status of the program with `args`, its standard output and its errors in files.
int RunCirculus(const std::string& args, const std::string& out, const std::string& err) {
  const int status = std::system((std::string(CIRCULUS_BINARY) + " " + args + " >" + out + " 2>" + err).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string Lesson = std::string(CIRCULUS_SOURCE_DIR) + "/examples/haemorrhage.keys";

// The program draws figures through libraries that keep caches (fonts, PLplot's driver loader)
// for the life of the process; a sanitizer build is told they are not the program's leaks.
class PlotOption : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string leaks = std::string(CIRCULUS_SOURCE_DIR) + "/tests/app/third_party_leaks.supp";
    setenv("LSAN_OPTIONS", ("suppressions=" + leaks + ":print_suppressions=0").c_str(), 1);
  }
  void TearDown() override { unsetenv("LSAN_OPTIONS"); }
};

// A figure to standard output, a pipe or a name without an ending: the format from
// --plot-format, PNG by default where the name gives none.
TEST_F(PlotOption, StandardOutputAndTheFormatOption) {
  const std::string dir = ::testing::TempDir();
  const std::string out = dir + "plot_stdout", err = dir + "plot_stderr";
  struct Case {
    std::string args;
    int status;
    std::string starts;  // the figure's first bytes, or the error's words
  };
  const Case cases[] = {
      {"--headless --keys-file " + Lesson + " --plot -", 0, "\x89PNG"},
      {"--headless --keys-file " + Lesson + " --plot - --plot-format svg", 0, "<?xml"},
      {"--headless --keys-file " + Lesson + " --plot - --plot-format pdf", 0, "%PDF-"},
      {"--headless --keys-file " + Lesson + " --plot " + dir + "figure.dat --plot-format svg", 0, ""},
      {"--headless --plot " + dir + "figure.dat", 2, "--plot needs a file ending in .png, .svg or .pdf"},
      {"--headless --plot - --plot-format gif", 2, "--plot-format takes png, svg or pdf, not 'gif'"},
      {"--headless --plot-runs 2", 2, "shape the figure of --plot FILE"},
      {"--headless --plot - --plot-runs 4-2", 2, "--plot-runs takes run numbers and ranges"},
      // A run the session does not have: the session runs, the figure is refused at the end.
      {"--headless --keys-file " + Lesson + " --plot " + dir + "r.png --plot-runs 7", 1,
       "--plot-runs: the session has no run 7 (it has 4)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunCirculus(c.args, out, err), c.status) << c.args;
    const std::string text = c.status == 0 ? ReadFile(out) : ReadFile(err);
    if (c.status == 0) {
      EXPECT_EQ(text.substr(0, c.starts.size()), c.starts) << c.args;
    } else {
      EXPECT_NE(text.find(c.starts), std::string::npos) << c.args << ": " << text;
    }
  }
  EXPECT_EQ(ReadFile(dir + "figure.dat").substr(0, 5), "<?xml");
}

// A record's figure whose runs cannot be drawn as chosen (more overlaid than have a dash each,
// a run it does not hold) is refused as a fault of what was given: status 2, nothing drawn.
TEST_F(PlotOption, ARecordsFigureThatCannotBeDrawnIsRefused) {
  const std::string dir = ::testing::TempDir();
  const std::string record = dir + "forty_runs.csv", figure = dir + "forty.png", err = dir + "forty_err";
  std::ofstream out(record);
  out << "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n";
  for (int r = 1; r <= 40; ++r) {
    for (int n = 1; n <= 5; ++n) out << r << ',' << n << ",90,1.5,15,2.5,1.5,0.15,0.9,6,3,1,9,10,90,90\n";
  }
  out.close();
  std::remove(figure.c_str());
  const std::string plot = "--plot-record " + record + " --plot " + figure;
  EXPECT_EQ(RunCirculus(plot + " --plot-overlay", "/dev/null", err), 2);
  EXPECT_NE(ReadFile(err).find("--plot-overlay tells at most 12 runs apart"), std::string::npos) << ReadFile(err);
  EXPECT_EQ(RunCirculus(plot + " --plot-runs 41", "/dev/null", err), 2);
  EXPECT_FALSE(std::ifstream(figure).good());
  EXPECT_EQ(RunCirculus(plot + " --plot-overlay --plot-runs 29-", "/dev/null", err), 0) << ReadFile(err);
  EXPECT_EQ(RunCirculus(plot, "/dev/null", err), 0) << ReadFile(err);
  EXPECT_EQ(ReadFile(err), "");  // no word of PLplot's
}

// The lesson's figure: its title is the lesson's first comment line, the start-up run is left out
// and each run says what changed; --plot-runs and --plot-start-up choose the runs.
TEST_F(PlotOption, TheLessonFigureSaysWhatChanged) {
  const std::string dir = ::testing::TempDir();
  const std::string svg = dir + "lesson.svg", err = dir + "lesson_err";
  auto notes = [&](const std::string& more) {
    EXPECT_EQ(RunCirculus("--headless --keys-file " + Lesson + " --plot " + svg + " " + more, "/dev/null", err), 0)
        << more;
    return ReadFile(svg);
  };
  const std::string all = notes("");
  EXPECT_NE(all.find(">Haemorrhage, with the baroreceptor reflex off and then with the "), std::string::npos);
  // The notes would crowd the short runs at a size a class can read: a run key says what changed.
  EXPECT_EQ(all.find(">run 1: "), std::string::npos);
  for (const char* text : {">2<", ">run 2: stressed volume 10.26 \u2192 8<", ">run 3: loop OFF \u2192 CLOSED; ",
                           "CSP set point 125 \u2192 93; ", ">4<", ">run 4: stressed volume 10.26 \u2192 8<"}) {
    EXPECT_NE(all.find(text), std::string::npos) << text;
  }
  EXPECT_LT(all.size(), 300u * 1024);  // a lesson's SVG stays small enough to mail

  const std::string some = notes("--plot-runs 2,4");
  EXPECT_NE(some.find(">run 4: "), std::string::npos);
  EXPECT_EQ(some.find(">run 3: "), std::string::npos);
  EXPECT_NE(notes("--plot-start-up").find(">run 1: start-up from the built-in values<"), std::string::npos);
  const std::string overlaid = notes("--plot-runs 2,4 --plot-overlay");
  EXPECT_NE(overlaid.find(">run 2, loop OFF: stressed volume 10.26 \u2192 8<"), std::string::npos);
  EXPECT_NE(overlaid.find(">run 4, loop CLOSED: stressed volume 10.26 \u2192 8<"), std::string::npos);
  EXPECT_NE(overlaid.find(">time from the run's start (min)<"), std::string::npos);
}

// Guyton's curves by a small sweep: each table holds its sessions' rows, and the venous-return
// curve (a stronger right heart: lower right atrial pressure, more output) crosses the
// cardiac-function curve (more volume: both higher) where the sessions started, at rest.
TEST_F(PlotOption, GuytonCurvesBySweep) {
  const std::string dir = ::testing::TempDir() + "guyton";
  const std::string script = std::string(CIRCULUS_SOURCE_DIR) + "/examples/guyton_curves.sh -n 3 -o " + dir + " -p " +
                             CIRCULUS_BINARY + " -- -j 3";
  ASSERT_EQ(std::system((script + " >/dev/null").c_str()), 0);
  EXPECT_EQ(ReadFile(dir + "/guyton.png").substr(1, 3), "PNG");
  struct Point {
    double rap, rf;
  };
  auto lastRows = [&](const std::string& table) {
    std::ifstream in(dir + "/" + table);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> f;
      std::stringstream s(line);
      for (std::string x; std::getline(s, x, ',');) f.push_back(x);
      rows.push_back(f);
    }
    EXPECT_EQ(rows.size(), 7u) << table;  // the header, two rows a session
    std::vector<Point> out;
    Point rest{0, 0};
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const Point p{std::stod(rows[r][25]), std::stod(rows[r][23])};  // new_RAP, new_RF
      if (rows[r][2] == "2") out.push_back(p);
      if (rows[r][2] == "1") rest = p;
    }
    out.push_back(rest);
    return out;
  };
  const auto venous = lastRows("venous_return.csv");  // slopes 20, 70, 120; then rest
  const auto cardiac = lastRows("cardiac_function.csv");  // volumes 6, 10, 14; then rest
  ASSERT_EQ(venous.size(), 4u);
  ASSERT_EQ(cardiac.size(), 4u);
  EXPECT_GT(venous[0].rap, venous[1].rap);
  EXPECT_GT(venous[1].rap, venous[2].rap);
  EXPECT_LT(venous[0].rf, venous[2].rf);
  EXPECT_LT(cardiac[0].rap, cardiac[2].rap);
  EXPECT_LT(cardiac[0].rf, cardiac[2].rf);
  const Point rest = venous[3];
  EXPECT_NEAR(rest.rap, 1.49, 0.01);
  EXPECT_NEAR(rest.rf, 91.4, 0.1);
  // The rest lies between the ends of both curves: they cross there.
  EXPECT_TRUE(venous[0].rap > rest.rap && rest.rap > venous[2].rap);
  EXPECT_TRUE(cardiac[0].rap < rest.rap && rest.rap < cardiac[2].rap);
}

}  // namespace
