// The font-list cache as pagehost uses it: a cached list is the scan's list, and a change of a
// font folder, of the configuration or of the cache file itself is seen, never answered from the
// cache. pagehost runs with a fontconfig configuration and a cache folder of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/sdk/fonts.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

void Spit(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string FontFile(const char* name) {
  const IPMFont* font = GetFontMgr()->QueryFont(name);
  return font ? font->GetFilePath() : std::string();
}

struct FontCache : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("qm_font_cache_" + std::to_string(::getpid()));
  fs::path cache = dir / "cache" / "pagehost" / "font-list";

  FontCache() {
    fs::create_directories(dir / "fonts");
    fs::create_directories(dir / "more");
    fs::create_directories(dir / "home");
    WriteConfig({dir / "fonts"});
  }
  ~FontCache() override { fs::remove_all(dir); }

  void WriteConfig(const std::vector<fs::path>& folders) {
    std::string conf = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const fs::path& f : folders) conf += "  <dir>" + f.string() + "</dir>\n";
    conf += "  <cachedir>" + (dir / "fccache").string() + "</cachedir>\n</fontconfig>\n";
    Spit(dir / "fonts.conf", conf);
  }

  // `pagehost fonts`, face lines only.
  std::string Fonts() {
    const std::string env = "FONTCONFIG_FILE=" + qmtest::ShellQuote((dir / "fonts.conf").string()) +
                            " XDG_CACHE_HOME=" + qmtest::ShellQuote((dir / "cache").string()) +
                            " HOME=" + qmtest::ShellQuote((dir / "home").string());
    const qmtest::PagehostResult r = qmtest::RunPagehost({dir, dir / "home", QM_PLUGIN_DIR, env}, "fonts");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string faces;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("alias\t", 0) != 0) faces += line + "\n";
    return faces;
  }

  // A changed file is not cached until its times are a moment old (file system times are coarse):
  // wait that long, run once to write the cache, and mark the cached list so that an answer from
  // the cache shows.
  std::string SettleAndMark() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    const std::string scanned = Fonts();
    std::string text = qmtest::Slurp(cache);
    EXPECT_FALSE(text.empty()) << "no cache written";
    for (size_t at; (at = text.find(":OCR B\n")) != std::string::npos;) text.replace(at, 7, ":OCR Q\n");
    Spit(cache, text);
    return scanned;
  }
};

TEST_F(FontCache, ServesTheScannedListUntilAFolderOrTheConfigurationChanges) {
  const std::string ocrb = FontFile("OCR B"), gothic = FontFile("IPAGothic");
  ASSERT_FALSE(ocrb.empty());
  ASSERT_FALSE(gothic.empty());
  fs::copy_file(ocrb, dir / "fonts" / fs::path(ocrb).filename());

  const std::string scanned = SettleAndMark();
  EXPECT_NE(scanned.find("OCRB-Regular\tOCR B\tRegular\n"), std::string::npos) << scanned;
  EXPECT_NE(Fonts().find("OCRB-Regular\tOCR Q\tRegular\n"), std::string::npos) << "the cache is not used";

  // A font added to a watched folder.
  fs::copy_file(gothic, dir / "fonts" / fs::path(gothic).filename());
  const std::string added = Fonts();
  EXPECT_NE(added.find("OCRB-Regular\tOCR B\tRegular\n"), std::string::npos) << added;
  EXPECT_NE(added.find("\tIPAGothic\t"), std::string::npos) << added;

  // The configuration names another folder (the fonts moved there).
  EXPECT_EQ(SettleAndMark(), added);
  fs::rename(dir / "fonts" / fs::path(gothic).filename(), dir / "more" / fs::path(gothic).filename());
  WriteConfig({dir / "more"});
  const std::string moved = Fonts();
  EXPECT_EQ(moved.find("OCR"), std::string::npos) << moved;
  EXPECT_NE(moved.find("\tIPAGothic\t"), std::string::npos) << moved;
}

TEST_F(FontCache, DamagedCacheIsScannedAgainWithTheSameResult) {
  const std::string ocrb = FontFile("OCR B");
  ASSERT_FALSE(ocrb.empty());
  fs::copy_file(ocrb, dir / "fonts" / fs::path(ocrb).filename());
  const std::string scanned = SettleAndMark();
  const std::string text = qmtest::Slurp(cache);
  for (const std::string& damaged : {text.substr(0, text.size() / 2), text + "9:trailing\n", std::string("x"),
                                     std::string()}) {
    Spit(cache, damaged);
    EXPECT_EQ(Fonts(), scanned) << damaged.size();
  }
}

}  // namespace
