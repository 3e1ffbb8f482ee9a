#include <gtest/gtest.h>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "linear/encode/bar_symbol.h"
#include "linear/encode/japan_post.h"
#include "tests/support/sized_symbol.h"

namespace {

// A zero-filled record sized with the default parameters of type 19.
std::unique_ptr<qm::BarSymbol> SizedJapanPost() {
  qmtest::Looks looks;
  looks.char_gap_ratio = 1.0;
  return qmtest::Sized(qm::JapanPostCustomer, looks);
}

// The body as text: digits and '-' as themselves, control codes CC1..CC8 as 'a'..'h'.
std::string BodyText(const char* data) {
  unsigned char body[qm::kJapanPostBodyLength];
  qm::JapanPostBody(data, body);
  std::string out;
  for (unsigned char b : body) {
    out += b >= 0x11 && b <= 0x18 ? static_cast<char>('a' + b - 0x11) : static_cast<char>(b);
  }
  return out;
}

int CheckValue(const char* data) {
  unsigned char body[qm::kJapanPostBodyLength];
  qm::JapanPostBody(data, body);
  return qm::JapanPostCheckValue(body);
}

// Bar states from top to bottom coverage: 3 long, 2 ascender, 1 descender, 0 timing.
char State(bool reaches_top, bool reaches_bottom) {
  return static_cast<char>('0' + (reaches_top ? 2 : 0) + (reaches_bottom ? 1 : 0));
}

std::string OurStates(const qm::BarSymbol& symbol) {
  const float full = 6 * symbol.module_width;
  std::string states;
  for (int i = 0; i < symbol.bar_count; ++i) {
    const qm::BarRect& b = symbol.bars[i];
    states += State(b.y < 1e-3f, std::fabs(b.y + b.height - full) < 1e-3f);
  }
  return states;
}

// The same data through zint's Japan Post encoder, read back from its vector output.
std::string ZintStates(const std::string& data) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_JAPANPOST;
  z->show_hrt = 0;
  std::string states;
  if (ZBarcode_Encode_and_Buffer_Vector(z, reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()), 0) < ZINT_ERROR) {
    float top = 1e9f, bottom = -1e9f;
    std::vector<std::pair<float, const zint_vector_rect*>> bars;
    for (const zint_vector_rect* r = z->vector->rectangles; r != nullptr; r = r->next) {
      top = std::min(top, r->y);
      bottom = std::max(bottom, r->y + r->height);
      bars.emplace_back(r->x, r);
    }
    std::sort(bars.begin(), bars.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, r] : bars) {
      states += State(std::fabs(r->y - top) < 1e-3f, std::fabs(r->y + r->height - bottom) < 1e-3f);
    }
  }
  ZBarcode_Delete(z);
  return states;
}

TEST(JapanPost, BuildsTheTwentyPositionBody) {
  const std::pair<const char*, const char*> cases[] = {
      // Postcode 263-0023 and address number 3-2-1: 12 characters and eight CC4.
      {"26300233-2-1", "26300233-2-1dddddddd"},
      {"1830044A", "1830044a0ddddddddddd"},
      {"0150000JKTUZ", "0150000a9b0b9c0c5ddd"},
      // Cut at 20; a letter whose digit would be position 21 leaves only its control code.
      {"1234567890123456789A", "1234567890123456789a"},
      {"123456789012345678901234", "12345678901234567890"},
      // Lower case, other ASCII and Shift-JIS characters (even a trail byte that looks like 'A')
      // are dropped.
      {"123 abc#4\x83\x41-5", "1234-5dddddddddddddd"},
      {"", "dddddddddddddddddddd"},
  };
  for (const auto& [data, body] : cases) EXPECT_EQ(BodyText(data), body) << data;
}

TEST(JapanPost, CheckCharacterCompletesTheSumToAMultipleOf19) {
  // Japan Post's worked example: 東京都千代田区霞が関1丁目3番2号 郵便プラザ503室, postcode
  // 100-0013, gives 1000013 1-3-2-503 and four CC4: 5 + 44 + 56 = 105 = 5 x 19 + 10, check 9.
  EXPECT_EQ(CheckValue("10000131-3-2-503"), 9);
  // 2+6+3+0+0+2+3+3 + 10+2+10+1 + 8 x 14 = 154 = 8 x 19 + 2: check 17, CC7.
  EXPECT_EQ(CheckValue("26300233-2-1"), 17);
  // 1830044 1-1 CC1 9 5 and seven CC4: 20 + 12 + 25 + 98 = 155 = 8 x 19 + 3: check 16, CC6.
  EXPECT_EQ(CheckValue("18300441-1J5"), 16);
  // "0" and nineteen CC4: 266 = 14 x 19, a multiple of 19: check 0.
  EXPECT_EQ(CheckValue("0"), 0);
  // 2+6+3+0+0+2+3+3 + 10+3+0+10+8+10+4+0+3 + 3 x 14 = 109 = 5 x 19 + 14: check 5.
  EXPECT_EQ(CheckValue("26300233-30-8-403"), 5);
}

TEST(JapanPost, DrawsFourStateBarsAtATwoModulePitch) {
  auto symbol = SizedJapanPost();
  qm::EncodeSymbol("26300233-2-1", nullptr, qm::JapanPostCustomer, 0, *symbol);
  const float x = symbol->module_width;
  // Start and stop 2 bars each, 20 body characters and the check 3 bars each.
  ASSERT_EQ(symbol->bar_count, 2 + 21 * 3 + 2);
  for (int i = 0; i < symbol->bar_count; ++i) {
    EXPECT_NEAR(symbol->bars[i].x, 2 * x * i, 1e-3) << i;
    EXPECT_NEAR(symbol->bars[i].width, x, 1e-4);
  }
  EXPECT_NEAR(symbol->cursor_x, 2 * x * (symbol->bar_count - 1) + x, 1e-3);
  EXPECT_EQ(symbol->glyph_count, 0);
  // Start "31", '2' = "312", then the check CC7 = "003" and the stop "13" at the end.
  const std::string states = OurStates(*symbol);
  EXPECT_EQ(states.substr(0, 5), "31312");
  EXPECT_EQ(states.substr(states.size() - 5), "00313");
  // Heights: long 6 X from the top, ascender 4 X from the top, descender 4 X from 2 X, timing 2 X.
  EXPECT_NEAR(symbol->bars[0].height, 6 * x, 1e-4);
  EXPECT_NEAR(symbol->bars[1].y, 2 * x, 1e-4);
  EXPECT_NEAR(symbol->bars[1].height, 4 * x, 1e-4);
  EXPECT_NEAR(symbol->bars[4].height, 4 * x, 1e-4);
  EXPECT_EQ(symbol->bars[4].y, 0);
  EXPECT_NEAR(symbol->bars[symbol->bar_count - 5].y, 2 * x, 1e-4);
  EXPECT_NEAR(symbol->bars[symbol->bar_count - 5].height, 2 * x, 1e-4);
}

TEST(JapanPost, BarStatesMatchZint) {
  const char* cases[] = {
      "26300233-2-1",       "26300233-30-8-403",   "18300441-1J5",       "10000131-3-2-503",
      "0150000-1-2-3ABC",   "999999999999999999Z",  "ABCDEFGHIJ",
      "KLMNOPQRST",         "UVWXYZ1234567-",       "1000000",
      "5300001-10-1-101",   "0000000000000000000-",
  };
  for (const char* data : cases) {
    auto symbol = SizedJapanPost();
    qm::EncodeJapanPost(data, *symbol);
    EXPECT_EQ(OurStates(*symbol), ZintStates(data)) << data;
  }
}

TEST(JapanPost, RandomTextsStayInsideTheRecord) {
  std::mt19937 rng(19);
  const char alphabet[] = "0123456789-AJKTUZaz \x83\x41";
  for (int round = 0; round < 1500; ++round) {
    std::string text(rng() % 256, ' ');
    for (char& ch : text) {
      ch = rng() % 4 == 0 ? static_cast<char>(1 + rng() % 255)
                          : alphabet[rng() % (sizeof alphabet - 1)];
    }
    auto symbol = SizedJapanPost();
    qm::EncodeSymbol(text.c_str(), nullptr, qm::JapanPostCustomer, 0, *symbol);
    ASSERT_EQ(symbol->bar_count, 2 + 21 * 3 + 2);
    ASSERT_EQ(symbol->glyph_count, 0);
  }
}

}  // namespace
