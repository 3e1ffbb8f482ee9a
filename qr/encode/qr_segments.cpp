// The segmentation of mixed mode with the fewest bits: every character goes into a numeric,
// alphanumeric, byte or Kanji segment so that the whole stream is as short as it can be at the
// count-field widths of a version, and every byte decodes as it was.
//
// The search walks the text once. For each mode it keeps the cheapest cost of the text so far
// whose last segment is of that mode, in sixths of a bit: a digit costs 10/3 bits, an
// alphanumeric character 11/2, so the open segment carries its fraction and a closed segment
// costs its whole bits (the fraction rounded up, which is exactly what the standard's groups of
// three digits and pairs of characters take).
#include <algorithm>
#include <array>
#include <climits>

#include "qr/encode/qr_steps.h"

namespace qm {
namespace {

constexpr int kModes = 4;
constexpr char kModeLetters[kModes] = {'N', 'A', 'B', 'K'};
constexpr int kNoCost = INT_MAX / 4;

// Cost of one character of each mode, in sixths of a bit (a byte character per byte).
constexpr int kNumericSixths = 20;  // 10 bits for three digits
constexpr int kAlnumSixths = 33;    // 11 bits for two characters
constexpr int kByteSixths = 48;
constexpr int kKanjiSixths = 78;

int WholeBits(int sixths) { return (sixths + 5) / 6 * 6; }

// One character of the text: its byte length and what each mode would charge for it (kNoCost
// where the mode cannot hold it unchanged).
struct Character {
  int bytes;
  std::array<int, kModes> sixths;
};

// The character of each single byte, looked up: the fitting asks for every byte of a text again
// at every version it tries.
const std::array<Character, 256>& SingleByteCharacters() {
  static const std::array<Character, 256> characters = [] {
    std::array<Character, 256> table{};
    for (int i = 0; i < 256; ++i) {
      const uint8_t c = uint8_t(i);
      const bool digit = c >= '0' && c <= '9';
      // Lower-case letters stay out of alphanumeric segments: they would decode as capitals.
      const bool alnum = QrAlnumValue(c) >= 0 && !(c >= 'a' && c <= 'z');
      table[size_t(i)] = {1, {digit ? kNumericSixths : kNoCost, alnum ? kAlnumSixths : kNoCost, kByteSixths, kNoCost}};
    }
    return table;
  }();
  return characters;
}

Character CharacterAt(const uint8_t* text, int length, int at) {
  const uint8_t c = text[at];
  if (IsShiftJisLeadByte(c) && at + 1 < length) {
    const bool kanji = IsQrKanji(c, text[at + 1]);
    return {2, {kNoCost, kNoCost, 2 * kByteSixths, kanji ? kKanjiSixths : kNoCost}};
  }
  return SingleByteCharacters()[c];
}

// The cheapest costs after one more character, and for each mode the mode of the segment that
// the previous character ended in (itself when the segment goes on).
struct Step {
  std::array<int, kModes> cost;
  std::array<uint8_t, kModes> from;
};

Step Advance(const std::array<int, kModes>& cost, bool first, const Character& ch,
             const std::array<int, kModes>& header_sixths) {
  Step next{};
  // A switch into mode m closes the segment of the mode p != m that costs least whole (the first
  // such mode in mode order at equal cost): the cheapest mode and the cheapest after it serve
  // every m.
  int cheapest = -1, runner_up = -1;
  int cheapest_bits = 0, runner_up_bits = 0;
  for (int p = 0; p < kModes && !first; ++p) {
    if (cost[p] >= kNoCost) continue;
    const int closed = WholeBits(cost[p]);
    if (cheapest < 0 || closed < cheapest_bits) {
      runner_up = cheapest;
      runner_up_bits = cheapest_bits;
      cheapest = p;
      cheapest_bits = closed;
    } else if (runner_up < 0 || closed < runner_up_bits) {
      runner_up = p;
      runner_up_bits = closed;
    }
  }
  for (int m = 0; m < kModes; ++m) {
    next.cost[m] = kNoCost;
    next.from[m] = uint8_t(m);
    if (ch.sixths[m] >= kNoCost) continue;
    // Going on in the same segment is preferred at equal cost: fewer segments.
    int best = first ? header_sixths[m] : cost[m];
    int best_from = m;
    const int p = m == cheapest ? runner_up : cheapest;
    if (p >= 0) {
      const int switched = (m == cheapest ? runner_up_bits : cheapest_bits) + header_sixths[m];
      if (switched < best) {
        best = switched;
        best_from = p;
      }
    }
    if (best >= kNoCost) continue;
    next.cost[m] = best + ch.sixths[m];
    next.from[m] = uint8_t(best_from);
  }
  return next;
}

std::array<int, kModes> HeaderSixths(int version) {
  std::array<int, kModes> h{};
  for (int m = 0; m < kModes; ++m) h[m] = 6 * (4 + QrCountFieldBits(kModeLetters[m], version));
  return h;
}

// Whole bits of the cheapest segmentation so far, and the mode its last segment has.
int CheapestBits(const std::array<int, kModes>& cost, int* mode) {
  int best = kNoCost;
  for (int m = 0; m < kModes; ++m)
    if (cost[m] < kNoCost && WholeBits(cost[m]) < best) {
      best = WholeBits(cost[m]);
      *mode = m;
    }
  return best >= kNoCost ? kNoCost : best / 6;
}

}  // namespace

std::vector<QrSegment> PlanQrSegments(const std::vector<uint8_t>& text, int version) {
  const int length = int(text.size());
  const std::array<int, kModes> header = HeaderSixths(version);
  std::vector<int> starts;                       // byte offset of each character
  std::vector<std::array<uint8_t, kModes>> from;  // per character
  starts.reserve(size_t(length));
  from.reserve(size_t(length));
  std::array<int, kModes> cost{};
  for (int at = 0; at < length;) {
    const Character ch = CharacterAt(text.data(), length, at);
    const Step step = Advance(cost, at == 0, ch, header);
    cost = step.cost;
    starts.push_back(at);
    from.push_back(step.from);
    at += ch.bytes;
  }
  std::vector<QrSegment> segments;
  int mode = 0;
  if (starts.empty() || CheapestBits(cost, &mode) >= kNoCost) return segments;
  // Back from the last character: each character's mode, segments closed where it changes.
  int end = length;
  for (int i = int(starts.size()) - 1; i >= 0; --i) {
    const int previous = from[size_t(i)][size_t(mode)];
    if (i == 0 || previous != mode) {
      segments.push_back({kModeLetters[mode], starts[size_t(i)], end - starts[size_t(i)]});
      end = starts[size_t(i)];
    }
    mode = previous;
  }
  std::reverse(segments.begin(), segments.end());
  return segments;
}

int QrSegmentsBits(const uint8_t* text, int length, int version) {
  const std::array<int, kModes> header = HeaderSixths(version);
  std::array<int, kModes> cost{};
  for (int at = 0; at < length;) {
    const Character ch = CharacterAt(text, length, at);
    cost = Advance(cost, at == 0, ch, header).cost;
    at += ch.bytes;
  }
  int mode = 0;
  return length > 0 ? CheapestBits(cost, &mode) : 0;
}

int FitQrSegments(const uint8_t* text, int length, int version, int budget_bits) {
  const std::array<int, kModes> header = HeaderSixths(version);
  std::array<int, kModes> cost{};
  int fitted = 0;
  for (int at = 0; at < length;) {
    const Character ch = CharacterAt(text, length, at);
    cost = Advance(cost, at == 0, ch, header).cost;
    int mode = 0;
    if (CheapestBits(cost, &mode) > budget_bits) break;
    at += ch.bytes;
    fitted = at;
  }
  return fitted;
}

}  // namespace qm
