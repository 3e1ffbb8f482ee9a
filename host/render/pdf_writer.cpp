// The host's PDF writer: the page model's rectangles, paths and text as PDF content, paint in
// DeviceGray (nothing in RGB, so that black prints in the black ink alone), text as text in its
// embedded, subset font. Page coordinates: the content streams start with a transform from the
// pasteboard (y downwards) to the page (y upwards), so shapes are written in pasteboard units.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <future>
#include <utility>
#include <vector>

#include "host/os/file_replace.h"
#include "host/render/paint_walk.h"
#include "host/sdk/progress.h"
#include "host/render/pdf_fonts.h"
#include "host/render/pdf_x.h"

namespace pm {

namespace {

// Content streams go out at the fastest level: a page of barcodes is long and very repetitive,
// and the faster levels gain little on it.
constexpr int kContentLevel = 1;

// std::llround(x) without the library call, which a page of numbers makes for every one: the
// same value (halves away from zero) below 2^52, where the fraction of x is exact; beyond that,
// and for what is not a number, the library's.
long long RoundToInteger(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return std::llround(x);
  const long long whole = static_cast<long long>(x);  // toward zero
  const double fraction = x - double(whole);
  return fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole;
}

// Lengths to 1/1000 point; more would only lengthen the file. Written forward from `p`; returns
// the end. A page of a batch writes millions of numbers: no formatting library, no append each.
constexpr size_t kNumChars = 24;  // the most one number takes

// A length on the writer's grid of 1/1000 point.
long long Thousandths(double v) { return RoundToInteger(v * 1000); }

// `n` thousandths of a point, without trailing zeros.
char* PutThousandths(char* p, long long n) {
  if (n < 0) {
    *p++ = '-';
    n = -n;
  }
  unsigned long long whole = (unsigned long long)n / 1000;
  const int frac = int(n % 1000);
  // The whole part two digits at a time, from the right, straight into place.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int length = 1;
  for (unsigned long long rest = whole; rest >= 10; rest /= 10) ++length;
  p += length;
  char* d = p;
  while (whole >= 100) {
    const unsigned pair = unsigned(whole % 100);
    whole /= 100;
    d -= 2;
    d[0] = kPairs[2 * pair];
    d[1] = kPairs[2 * pair + 1];
  }
  if (whole >= 10) {
    d -= 2;
    d[0] = kPairs[2 * whole];
    d[1] = kPairs[2 * whole + 1];
  } else {
    *--d = char('0' + whole);
  }
  if (frac) {
    *p++ = '.';
    *p++ = char('0' + frac / 100);
    if (frac % 100) {
      *p++ = char('0' + frac / 10 % 10);
      if (frac % 10) *p++ = char('0' + frac % 10);
    }
  }
  return p;
}

char* PutNum(char* p, double v) { return PutThousandths(p, Thousandths(v)); }

void Num(std::string* out, double v) {
  char buf[kNumChars];
  out->append(buf, size_t(PutNum(buf, v) - buf));
}

// Each value followed by a space, appended at once.
void Nums(std::string* out, std::initializer_list<double> values) {
  char buf[8 * kNumChars];
  char* p = buf;
  for (double v : values) {
    if (size_t(p - buf) > sizeof buf - kNumChars - 1) {
      out->append(buf, size_t(p - buf));
      p = buf;
    }
    p = PutNum(p, v);
    *p++ = ' ';
  }
  out->append(buf, size_t(p - buf));
}

void AppendMatrix(std::string* out, const PMMatrix& m) { Nums(out, {m.a, m.b, m.c, m.d, m.tx, m.ty}); }

void AppendPath(std::string* out, const std::vector<Contour>& contours) {
  for (const Contour& c : contours) {
    const PMPathPointList& pts = c.points;
    if (pts.empty()) continue;
    Nums(out, {pts[0].anchor.x, pts[0].anchor.y});
    out->append("m\n");
    const size_t n = pts.size();
    const size_t segments = c.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const PMPathPoint& a = pts[i];
      const PMPathPoint& b = pts[(i + 1) % n];
      if (a.right == a.anchor && b.left == b.anchor) {
        Nums(out, {b.anchor.x, b.anchor.y});
        out->append("l\n");
      } else {
        Nums(out, {a.right.x, a.right.y, b.left.x, b.left.y, b.anchor.x, b.anchor.y});
        out->append("c\n");
      }
    }
    if (c.closed) out->append("h\n");
  }
}

// "<XXXX>": the glyph's two-byte code (Identity-H) in upper-case hex.
std::array<char, 6> GlyphCode(uint32_t glyph) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {'<', kHex[glyph >> 12 & 15], kHex[glyph >> 8 & 15], kHex[glyph >> 4 & 15], kHex[glyph & 15], '>'};
}

struct PdfFile;

// A gap this much wider than a line's letter spacing (in thousandths of an em) is a word space.
constexpr long long kWordSpace = 250;

// A PDF text string of `text`: UTF-16BE with its byte-order mark, in hex.
std::string Utf16Text(const std::u32string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s = "<FEFF";
  auto unit = [&s](uint32_t u) {
    for (int shift = 12; shift >= 0; shift -= 4) s.push_back(kHex[u >> shift & 15]);
  };
  for (char32_t c : text) {
    if (c >= 0x10000) {
      unit(0xD800 + ((uint32_t(c) - 0x10000) >> 10));
      unit(0xDC00 + ((uint32_t(c) - 0x10000) & 0x3FF));
    } else {
      unit(uint32_t(c));
    }
  }
  return s + ">";
}

// A page's content goes out in streams of about this size (the page's /Contents array concatenates
// them), each as soon as it is full: a page of ten thousand symbols is megabytes of content, which
// then never lies in memory whole.
constexpr size_t kContentChunk = 1 << 20;
// Full chunks are compressed on other threads while the walk fills the next; at most this many at
// a time, written in order as they come back, so that the file is the same as if made in turn.
constexpr size_t kCompressing = 3;

// One page's content.
struct ContentSink : PaintSink {
  PdfFonts* fonts;
  PdfFile* file;
  std::vector<int>* streams;  // the numbers of the page's content streams written so far
  std::string out;
  std::deque<std::pair<int, std::future<std::string>>> compressing;  // stream number, its data

  // Writes what the content holds as one stream once it is long enough, always between operations;
  // the last cut writes every stream still being compressed.
  void Cut(bool last = false);
  void WriteOldest();

  void Grey(PMReal grey) override {
    Num(&out, std::clamp(grey, 0.0, 1.0));
    out.append(" g ");
    Num(&out, std::clamp(grey, 0.0, 1.0));
    out.append(" G\n");
  }

  // Each rectangle filled on its own: viewers snap the edges of a path of one rectangle to the
  // device pixels (poppler, like Acrobat, only for a path of a single subpath), so that bars come out
  // at their true widths on a raster without anti-aliasing.
  // As many lines as surely fit before the next cut go out between two cuts, through a buffer of
  // lines appended to the content at once.
  void Rectangles(const std::vector<PMRect>& rects) override {
    constexpr size_t kLine = 4 * (kNumChars + 1) + 5;  // the most one line takes
    char buffer[64 * kLine];
    size_t i = 0;
    while (i < rects.size()) {
      const size_t room = out.size() < kContentChunk ? (kContentChunk - out.size() - 1) / kLine + 1 : 1;
      const size_t n = std::min(rects.size() - i, room);
      char* p = buffer;
      for (const size_t end = i + n; i < end; ++i) {
        if (p > buffer + sizeof buffer - kLine) {
          out.append(buffer, size_t(p - buffer));
          p = buffer;
        }
        // Each edge goes to the grid once, and the sizes are the differences of rounded edges:
        // rectangles that share an edge on the page share it in the file, with no sliver between
        // them where a viewer could let the paper show through.
        const PMRect& r = rects[i];
        const long long left = Thousandths(r.left), top = Thousandths(r.top);
        for (long long v : {left, top, Thousandths(r.right) - left, Thousandths(r.bottom) - top}) {
          p = PutThousandths(p, v);
          *p++ = ' ';
        }
        std::memcpy(p, "re f\n", 5);
        p += 5;
      }
      out.append(buffer, size_t(p - buffer));
      Cut();
    }
  }

  void Fill(const std::vector<Contour>& contours, const PMMatrix& m, FillRule rule) override {
    out.append("q ");
    AppendMatrix(&out, m);
    out.append("cm\n");
    AppendPath(&out, contours);
    out.append(rule == FillRule::kEvenOdd ? "f*\nQ\n" : "f\nQ\n");
    Cut();
  }

  void Stroke(const std::vector<Contour>& contours, const PMMatrix& m, PMReal weight) override {
    out.append("q ");
    AppendMatrix(&out, m);
    out.append("cm ");
    Num(&out, weight);
    out.append(" w 0 J 0 j\n");
    AppendPath(&out, contours);
    out.append("S\nQ\n");
    Cut();
  }

  // Glyphs that follow each other on one baseline share one TJ, the gaps between them written as
  // its adjustments; any other glyph starts at a text matrix of its own. The gap that recurs most
  // in a TJ (the letter spacing of a line set a character at a time) is its character spacing
  // (Tc): a viewer then takes it for part of each character's advance, and text extracted from the
  // file has no spaces where the letters are merely spaced out.
  PMReal char_spacing = 0;  // the Tc in force (text state outlives BT ... ET)

  void Glyphs(const GlyphRun& run) override {
    PdfFontUse& use = fonts->Use(run.font);
    out.append("BT /F" + std::to_string(use.number) + " ");
    Num(&out, run.size);
    out.append(" Tf\n");
    const PMReal em = run.size * run.x_scale;  // run units per em along the baseline
    const size_t n = run.glyphs.size();
    widths.resize(n);
    for (size_t i = 0; i < n; ++i)
      widths[i] = fonts->Width(run.font, use, run.glyphs[i].glyph, run.glyphs[i].code_point);
    // The gap before glyph i in thousandths of an em, or a break (a TJ of its own).
    auto joins = [&](size_t i, long long* gap) {
      const RunGlyph& a = run.glyphs[i - 1];
      const RunGlyph& b = run.glyphs[i];
      const PMReal g = b.origin.x - (a.origin.x + widths[i - 1] / 1000.0 * em);
      if (b.origin.y != a.origin.y || !(g > -em && g < 4 * em)) return false;
      *gap = RoundToInteger(g / em * 1000);
      return true;
    };
    size_t from = 0;
    while (from < n) {
      size_t to = from + 1;
      gaps.clear();
      for (long long gap; to < n && joins(to, &gap); ++to) gaps.push_back(gap);
      const long long spacing = MostCommon(&gaps);
      const PMReal tc = double(spacing) / 1000.0 * run.size;  // text space units (Tm carries the x scale)
      if (to - from > 1 && tc != char_spacing) {
        Num(&out, tc);
        out.append(" Tc ");
        char_spacing = tc;
      }
      const long long advance_extra = to - from > 1 ? spacing : RoundToInteger(char_spacing / run.size * 1000);
      // Letter-spaced glyphs also carry the text they show as its replacement text (ActualText):
      // extraction, which takes a gap of a tenth of an em for a space, then reads the letters as one
      // word and breaks only where the gap is a word space's beyond the spacing.
      const bool spaced = to - from > 1 && spacing > 0;
      if (spaced) {
        std::u32string text;
        for (size_t i = from; i < to; ++i) {
          long long gap = 0;
          if (i > from && joins(i, &gap) && gap - spacing >= kWordSpace) text.push_back(U' ');
          text.push_back(run.glyphs[i].code_point);
        }
        out.append("/Span << /ActualText " + Utf16Text(text) + " >> BDC ");
      }
      const RunGlyph& first = run.glyphs[from];
      const PMMatrix tm = PMMatrix(run.x_scale, 0, 0, -1, first.origin.x, first.origin.y).Then(run.to_pasteboard);
      AppendMatrix(&out, tm);
      out.append("Tm [");
      PMReal pen = 0;  // where the last glyph's advance left the pen, in run units
      for (size_t i = from; i < to; ++i) {
        const RunGlyph& g = run.glyphs[i];
        PMReal x = g.origin.x;
        if (i > from) {
          // Adjustments are whole thousandths of an em: the pen follows the rounded value, so the
          // rounding never adds up along the line.
          const long long adjust = RoundToInteger(-(g.origin.x - pen) / em * 1000);
          if (adjust != 0) out.append(std::to_string(adjust));
          x = pen - double(adjust) / 1000.0 * em;
        }
        out.append(GlyphCode(g.glyph).data(), 6);
        pen = x + double(widths[i] + advance_extra) / 1000.0 * em;
      }
      out.append(spaced ? "] TJ EMC\n" : "] TJ\n");
      from = to;
    }
    out.append("ET\n");
    Cut();
  }

  // The value that occurs most often (the smallest of equals), 0 for none; reorders `values`.
  static long long MostCommon(std::vector<long long>* values) {
    if (values->empty()) return 0;
    std::sort(values->begin(), values->end());
    long long best = (*values)[0];
    size_t best_count = 0;
    for (size_t i = 0; i < values->size();) {
      size_t j = i;
      while (j < values->size() && (*values)[j] == (*values)[i]) ++j;
      if (j - i > best_count) {
        best = (*values)[i];
        best_count = j - i;
      }
      i = j;
    }
    return best;
  }

  std::vector<int> widths;      // of the run's glyphs, kept between runs
  std::vector<long long> gaps;  // of one TJ, 1/1000 em
};

// The file goes out into a new temporary file beside the target, renamed over it once whole and
// flushed (file_replace.h): an interrupted or failed write leaves the old file as it was.
struct PdfFile {
  FileReplacement out;
  std::string buffer;  // written on in pieces of kFileBuffer
  long long written = 0;
  std::vector<long long> offsets{0};  // by object number; [0] unused

  static constexpr size_t kFileBuffer = 1 << 16;
  void Write(const std::string& s) { Write(s.data(), s.size()); }
  void Write(const char* data, size_t size) {
    written += (long long)size;
    if (buffer.size() + size > kFileBuffer) {
      out.Write(buffer);
      buffer.clear();
      if (size > kFileBuffer) {
        out.Write(data, size);
        return;
      }
    }
    buffer.append(data, size);
  }
  // Writes the rest and renames the file over the target; false when any of it failed.
  bool Finish() {
    out.Write(buffer);
    buffer.clear();
    return out.Commit();
  }
  int Reserve() {
    offsets.push_back(-1);
    return int(offsets.size() - 1);
  }
  void Object(int number, const std::string& dictionary) {
    offsets[size_t(number)] = written;
    Write(std::to_string(number) + " 0 obj\n" + dictionary + "\nendobj\n");
  }
  void Stream(int number, const std::string& dictionary, const std::string& data) {
    offsets[size_t(number)] = written;
    // The dictionary ends in ">>": /Length goes in before it.
    std::string dict = dictionary.substr(0, dictionary.size() - 2) + "/Length " + std::to_string(data.size()) + " >>";
    Write(std::to_string(number) + " 0 obj\n" + dict + "\nstream\n");
    Write(data);
    Write("\nendstream\nendobj\n");
  }
};

void ContentSink::Cut(bool last) {
  if (out.size() >= kContentChunk || (last && (!out.empty() || streams->empty()))) {
    const int number = file->Reserve();
    streams->push_back(number);
    compressing.emplace_back(number, std::async(std::launch::async, [chunk = std::move(out)] {
                               return Deflate(chunk, kContentLevel);
                             }));
    out = std::string();
    out.reserve(kContentChunk + kContentChunk / 8);
  }
  while (!compressing.empty() && (last || compressing.size() > kCompressing)) WriteOldest();
}

void ContentSink::WriteOldest() {
  auto [number, data] = std::move(compressing.front());
  compressing.pop_front();
  file->Stream(number, "<< /Filter /FlateDecode >>", data.get());
}

// The time the file is made, or SOURCE_DATE_EPOCH where the environment fixes it (reproducible
// builds of the same document give the same file).
std::time_t PdfxTime() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long v = std::strtoll(epoch, &end, 10);
    if (end && *end == '\0' && end != epoch && v >= 0) return std::time_t(v);
  }
  return std::time(nullptr);
}

std::string Box(const PMRect& area) {
  std::string s = "[0 0 ";
  Nums(&s, {area.Width(), area.Height()});
  s.back() = ']';
  return s;
}

}  // namespace

bool WritePdf(const IDocument* doc, const std::string& path, const RenderOptions& options, std::string* error) {
  // PDF/X-4 is made of PDF 1.6; the writer uses nothing later either way.
  std::string profile;
  if (options.pdfx && !ReadPdfxProfile(&profile, error)) return false;
  PdfFile file;
  if (!file.out.Begin(path)) {
    if (error) *error = file.out.Error();
    return false;
  }
  file.Write(options.pdfx ? "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n" : "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  const int catalog = file.Reserve(), pages = file.Reserve(), resources = file.Reserve();
  const bool all_pages = options.item.IsNull() && options.page < 0 && !(options.area.Width() > 0);
  const int count = all_pages ? doc->PageCount() : 1;
  const std::vector<UIDList> by_page = all_pages ? RootsByPage(doc) : std::vector<UIDList>();
  PdfFonts fonts;
  std::vector<int> kids;
  RangeProgressBar progress(PMString("Writing"), 0, count, false);
  for (int i = 0; i < count; ++i) {
    progress.SetPosition(i);
    RenderOptions one = options;
    if (all_pages) {
      one.page = i;
      one.roots = &by_page[size_t(i)];
    }
    const PMRect area = RenderArea(doc, one);
    std::vector<int> streams;
    ContentSink sink;
    sink.fonts = &fonts;
    sink.file = &file;
    sink.streams = &streams;
    sink.out.reserve(kContentChunk + kContentChunk / 8);
    sink.out = "1 0 0 -1 ";
    Nums(&sink.out, {-area.left, area.bottom});
    sink.out.append("cm\n");
    WalkPaint(doc, one, &sink);
    sink.Cut(true);
    const int page = file.Reserve();
    kids.push_back(page);
    std::string contents = std::to_string(streams.front()) + " 0 R";
    if (streams.size() > 1) {
      contents = "[";
      for (int k : streams) contents += std::to_string(k) + " 0 R ";
      contents.back() = ']';
    }
    const std::string box = Box(area);
    // Nothing is drawn past the trim: the bleed is the page.
    file.Object(page, "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox " + box + " /TrimBox " +
                          box + " /BleedBox " + box + " /Resources " + std::to_string(resources) + " 0 R /Contents " + contents + " >>");
  }
  std::string font_refs;
  for (const auto& [font, use] : fonts.Faces()) {
    const int first = int(file.offsets.size());
    const std::vector<PdfObject> objects = FontObjects(font, *use, first);
    for (size_t k = 0; k < objects.size(); ++k) file.Reserve();
    for (size_t k = 0; k < objects.size(); ++k) {
      if (objects[k].is_stream)
        file.Stream(first + int(k), objects[k].dictionary, objects[k].stream);
      else
        file.Object(first + int(k), objects[k].dictionary);
    }
    font_refs += " /F" + std::to_string(use->number) + " " + std::to_string(first) + " 0 R";
  }
  file.Object(resources, "<< /ProcSet [/PDF /Text]" + (font_refs.empty() ? "" : " /Font <<" + font_refs + " >>") + " >>");
  std::string kid_refs;
  for (int k : kids) kid_refs += std::to_string(k) + " 0 R ";
  file.Object(pages, "<< /Type /Pages /Kids [" + kid_refs + "] /Count " + std::to_string(kids.size()) + " >>");
  std::string catalog_extra, trailer_extra;
  if (options.pdfx) {
    PdfxDocument x;
    x.title = doc->GetName();
    x.created = PdfxTime();
    x.id = PdfxIdentifier(path + "\n" + std::to_string(x.created) + "\n" + std::to_string(file.written));
    const int info = file.Reserve(), metadata = file.Reserve(), icc = file.Reserve();
    file.Object(info, PdfxInfo(x));
    // The metadata stays uncompressed, so that tools that look for it in the bytes find it.
    file.Stream(metadata, "<< /Type /Metadata /Subtype /XML >>", PdfxMetadata(x));
    file.Stream(icc, "<< /N 4 /Filter /FlateDecode >>", Deflate(profile, 9));
    catalog_extra = " /Metadata " + std::to_string(metadata) + " 0 R /OutputIntents [" + PdfxOutputIntent(icc) + "]";
    trailer_extra = " /Info " + std::to_string(info) + " 0 R /ID [<" + x.id + "> <" + x.id + ">]";
  }
  file.Object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R" + catalog_extra + " >>");

  const long long xref = file.written;
  std::string table = "xref\n0 " + std::to_string(file.offsets.size()) + "\n0000000000 65535 f \n";
  for (size_t k = 1; k < file.offsets.size(); ++k) {
    char line[24];
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", file.offsets[k]);
    table += line;
  }
  table += "trailer\n<< /Size " + std::to_string(file.offsets.size()) + " /Root " + std::to_string(catalog) + " 0 R" +
           trailer_extra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  file.Write(table);
  if (!file.Finish()) {
    if (error) *error = file.out.Error();
    return false;
  }
  return true;
}

}  // namespace pm
