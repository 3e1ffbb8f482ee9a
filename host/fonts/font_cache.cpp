// The font-list cache: what the fontconfig scan found, kept in one file with the identity of every
// input of the scan, so that a command that needs a font but no new scan never starts fontconfig.
//
// The cache is used only when every input is what it was: each configuration file and folder, each
// font folder (a folder's times change when a font is added, removed or renamed in it), the scan
// library itself, and the environment fontconfig reads. Font files are not watched one by one:
// fontconfig's own cache goes by the folders as well, so a file overwritten in place would give the
// old names from a new scan too; the faces' metrics and outlines are always read from the files. An input
// that changed during the scan could be recorded with its new identity next to the old result, so a
// list whose inputs changed after the scan began is not written (the next command scans again).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "host/fonts/font_list.h"
#include "host/plugin/host_module.h"

namespace pm {

namespace {

constexpr const char* kScanModule = "libpmfontscan.so";
constexpr std::string_view kMagic = "pagehost font list 2";  // 2: the default font for Japanese

// What fontconfig and the locale-dependent name order may read.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                        "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LANG",
                                        "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"};

std::string EnvironmentKey() {
  std::string key;
  for (const char* name : kEnvironment) {
    const char* v = std::getenv(name);
    key += name;
    key += v ? "=" : " unset";
    if (v) key += v;
    key += '\n';
  }
  return key;
}

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

struct Identity {
  bool present = false;
  uint64_t device = 0, inode = 0, size = 0;
  uint32_t mode = 0;
  int64_t modified = 0, changed = 0;
};

Identity FromStat(const struct stat& st) {
  Identity id;
  id.present = true;
  id.device = uint64_t(st.st_dev);
  id.inode = uint64_t(st.st_ino);
  id.size = uint64_t(st.st_size);
  id.mode = uint32_t(st.st_mode);
  id.modified = Nanoseconds(st.st_mtim);
  id.changed = Nanoseconds(st.st_ctim);
  return id;
}

Identity IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return FromStat(st);
}

// The folder of a path ("/a/b/c": "/a/b"); empty when there is no name after the last slash.
std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == path.size()) return {};
  return path.substr(0, slash);
}

// The identities of paths in turn. Names of one folder that come one after another are looked up
// from the folder, opened once, instead of walking the whole path for each: the configuration
// files are some forty names in one folder, and every command that sets text checks them all.
class IdentityLookup {
 public:
  IdentityLookup() = default;
  IdentityLookup(const IdentityLookup&) = delete;
  IdentityLookup& operator=(const IdentityLookup&) = delete;
  ~IdentityLookup() {
    if (fd_ >= 0) ::close(fd_);
  }

  Identity Of(std::string_view path, std::string_view next) {
    const std::string_view folder = FolderOf(path);
    if (folder.empty() || (folder != folder_ && folder != FolderOf(next))) return IdentityOf(std::string(path));
    if (folder != folder_) Open(folder);
    if (fd_ < 0) return IdentityOf(std::string(path));
    const std::string name(path.substr(folder.size() + 1));
    struct stat st {};
    if (::fstatat(fd_, name.c_str(), &st, 0) != 0) return {};
    return FromStat(st);
  }

 private:
  void Open(std::string_view folder) {
    if (fd_ >= 0) ::close(fd_);
    folder_ = folder;
    fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  int fd_ = -1;
  std::string folder_;
};

bool operator==(const Identity& a, const Identity& b) {
  return a.present == b.present && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.mode == b.mode && a.modified == b.modified && a.changed == b.changed;
}

std::string IdentityText(const Identity& id) {
  if (!id.present) return "absent";
  char text[160];
  std::snprintf(text, sizeof text, "%llu %llu %llu %o %lld %lld", (unsigned long long)id.device,
                (unsigned long long)id.inode, (unsigned long long)id.size, unsigned(id.mode),
                (long long)id.modified, (long long)id.changed);
  return text;
}

// The identity IdentityText wrote; not present for "absent" and for anything malformed.
Identity ParseIdentity(std::string_view text, bool* ok) {
  Identity id;
  if (text == "absent") return id;
  const char* p = text.data();
  const char* end = p + text.size();
  auto next = [&](auto* v, int base) {
    if (p < end && *p == ' ') ++p;
    const auto [stop, error] = std::from_chars(p, end, *v, base);
    if (error != std::errc()) *ok = false;
    p = stop;
  };
  next(&id.device, 10);
  next(&id.inode, 10);
  next(&id.size, 10);
  next(&id.mode, 8);
  next(&id.modified, 10);
  next(&id.changed, 10);
  if (p != end) *ok = false;
  id.present = *ok;
  return id;
}

// Every input once, in a fixed order: the scan's own list and the scan library.
std::vector<std::string> Watched(const FontList& list) {
  std::set<std::string> paths(list.inputs.begin(), list.inputs.end());
  paths.insert(HostModulePath(kScanModule));
  return {paths.begin(), paths.end()};
}

// The file is a sequence of fields, each written as its length, a colon, its bytes and a line end.
void Put(std::string* out, std::string_view field) {
  *out += std::to_string(field.size());
  *out += ':';
  out->append(field);
  *out += '\n';
}

struct Reader {
  std::string_view rest;
  bool ok = true;
  std::string_view Field() {
    const size_t colon = rest.find(':');
    if (!ok || colon == std::string_view::npos || colon == 0 || colon > 9) return Fail();
    size_t n = 0;
    for (char c : rest.substr(0, colon)) {
      if (c < '0' || c > '9') return Fail();
      n = n * 10 + size_t(c - '0');
    }
    if (rest.size() < colon + 1 + n + 1 || rest[colon + 1 + n] != '\n') return Fail();
    const std::string_view field = rest.substr(colon + 1, n);
    rest.remove_prefix(colon + 1 + n + 1);
    return field;
  }
  int64_t Number() {
    const std::string_view field = Field();
    int64_t v = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) ok = false;
    return v;
  }
  std::string_view Fail() {
    ok = false;
    return {};
  }
};

// Straight into a buffer sized by the file: neither zeroed first nor copied after. False when the
// file cannot be read whole, or grew while it was read (it is then read again by the next command).
bool ReadWhole(const std::string& path, std::unique_ptr<char[]>* text, size_t* size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
  const size_t room = ok ? size_t(st.st_size) + 1 : 0;  // one more byte shows a file that grew
  if (ok) text->reset(new char[room]);
  size_t got = 0;
  while (ok && got < room) {
    const ssize_t n = ::read(fd, text->get() + got, room - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    got += size_t(n);
  }
  ::close(fd);
  *size = got;
  return ok && got < room;
}

// The default font and the faces, as the file ends.
void PutFaces(std::string* out, const FontList& list) {
  Put(out, list.default_font);
  Put(out, std::to_string(list.faces.size()));
  for (const FontRecord& f : list.faces) {
    for (const std::string* s : {&f.postscript_name, &f.full_name, &f.family[0], &f.family[1], &f.style[0],
                                 &f.style[1], &f.file})
      Put(out, *s);
    for (int32_t v : {f.face_index, f.weight, f.slant}) Put(out, std::to_string(v));
  }
}

std::string Serialise(const FontList& list, const std::vector<std::string>& watched) {
  std::string out;
  Put(&out, kMagic);
  Put(&out, EnvironmentKey());
  Put(&out, std::to_string(watched.size()));
  for (const std::string& path : watched) {
    Put(&out, path);
    Put(&out, IdentityText(IdentityOf(path)));
  }
  Put(&out, std::to_string(list.inputs.size()));
  for (const std::string& path : list.inputs) Put(&out, path);
  PutFaces(&out, list);
  return out;
}

// A count read from the file, bounded by what the rest of the file could hold.
size_t Count(Reader& r) {
  const int64_t n = r.Number();
  if (n < 0 || size_t(n) > r.rest.size()) r.ok = false;
  return r.ok ? size_t(n) : 0;
}

// The default font and the faces that end the text `text`, at `r`: where their names are in it.
bool ParseFaces(std::string_view text, Reader& r, FontTextPlace* default_font, std::vector<FontRecordPlace>* out) {
  if (text.size() > UINT32_MAX) return false;
  auto place = [&](std::string_view field) {
    return FontTextPlace{uint32_t(field.data() - text.data()), uint32_t(field.size())};
  };
  *default_font = place(r.Field());
  const size_t faces = Count(r);
  out->reserve(faces);
  for (size_t i = 0; r.ok && i < faces; ++i) {
    FontRecordPlace& f = out->emplace_back();
    for (FontTextPlace& name : f.names) name = place(r.Field());
    f.face_index = int32_t(r.Number());
    f.weight = int32_t(r.Number());
    f.slant = int32_t(r.Number());
  }
  return r.ok && r.rest.empty();
}

// The cache file's text, when every input it records is unchanged: its default font and faces
// (places in `text`) and, when `inputs` is given, its inputs.
bool ParseCache(std::string_view text, FontTextPlace* default_font, std::vector<FontRecordPlace>* faces,
                std::vector<std::string>* inputs) {
  Reader r{text};
  if (r.Field() != kMagic || r.Field() != EnvironmentKey()) return false;
  const size_t watched = Count(r);
  std::vector<std::pair<std::string_view, std::string_view>> recorded;  // path, identity
  recorded.reserve(watched);
  for (size_t i = 0; r.ok && i < watched; ++i) {
    const std::string_view file = r.Field();
    recorded.emplace_back(file, r.Field());
  }
  if (!r.ok) return false;
  IdentityLookup lookup;
  for (size_t i = 0; i < recorded.size(); ++i) {
    bool ok = true;
    const Identity id = ParseIdentity(recorded[i].second, &ok);
    const std::string_view next = i + 1 < recorded.size() ? recorded[i + 1].first : std::string_view();
    if (!ok || !(id == lookup.Of(recorded[i].first, next))) return false;
  }
  const size_t n = Count(r);
  for (size_t i = 0; r.ok && i < n; ++i) {
    const std::string_view input = r.Field();
    if (inputs) inputs->emplace_back(input);
  }
  return ParseFaces(text, r, default_font, faces);
}

FontRecord RecordOf(const FontRecordView& v) {
  FontRecord f;
  f.postscript_name = v.postscript_name;
  f.full_name = v.full_name;
  for (int form = 0; form < 2; ++form) {
    f.family[form] = v.family[form];
    f.style[form] = v.style[form];
  }
  f.file = v.file;
  f.face_index = v.face_index;
  f.weight = v.weight;
  f.slant = v.slant;
  return f;
}

bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

}  // namespace

std::string FontCachePath() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/pagehost/font-list";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/pagehost/font-list";
  return {};
}

bool ReadFontCache(const std::string& path, FontList* out) {
  LoadedFontList loaded;
  size_t size = 0;
  if (path.empty() || !ReadWhole(path, &loaded.text, &size)) return false;
  FontList list;
  if (!ParseCache(std::string_view(loaded.text.get(), size), &loaded.default_font, &loaded.faces, &list.inputs))
    return false;
  list.default_font = loaded.Text(loaded.default_font);
  list.faces.reserve(loaded.Size());
  for (size_t i = 0; i < loaded.Size(); ++i) list.faces.push_back(RecordOf(loaded.Face(i)));
  *out = std::move(list);
  return true;
}

bool WriteFontCache(const std::string& path, const FontList& list, int64_t scan_started_ns) {
  if (path.empty() || !MakeFolders(path)) return false;
  const std::vector<std::string> watched = Watched(list);
  // File systems keep coarse times; a change close to the scan's start may not show in them.
  const int64_t settled = scan_started_ns - 2000000000;
  for (const std::string& file : watched) {
    const Identity id = IdentityOf(file);
    if (id.present && (id.modified >= settled || id.changed >= settled)) return false;
  }
  const std::string text = Serialise(list, watched);
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

namespace {

// A new scan's list, written to the cache; an empty list (message printed) when there is no scan.
FontList ScanAndCache(const std::string& cache) {
  FontList list;
  std::string error;
  const int64_t started = Now();
  const auto* api = static_cast<const FontScanApi*>(LoadHostModule(kScanModule, "PmFontScanApi", &error));
  if (!api || !api->scan(&list, &error)) {
    std::fprintf(stderr, "pagehost: no fonts: %s\n", error.c_str());
    return FontList{};
  }
  WriteFontCache(cache, list, started);
  return list;
}

}  // namespace

FontList LoadFontList() {
  FontList list;
  const std::string cache = FontCachePath();
  if (ReadFontCache(cache, &list)) return list;
  return ScanAndCache(cache);
}

void LoadFontList(LoadedFontList* out) {
  const std::string cache = FontCachePath();
  size_t size = 0;
  if (!cache.empty() && ReadWhole(cache, &out->text, &size) &&
      ParseCache(std::string_view(out->text.get(), size), &out->default_font, &out->faces, nullptr))
    return;
  out->faces.clear();
  // A new scan's list, written out as the cache file ends.
  std::string text;
  PutFaces(&text, ScanAndCache(cache));
  out->text.reset(new char[text.size()]);
  std::copy(text.begin(), text.end(), out->text.get());
  const std::string_view written(out->text.get(), text.size());
  Reader r{written};
  if (!ParseFaces(written, r, &out->default_font, &out->faces)) {
    out->faces.clear();
    out->default_font = {};
  }
}

}  // namespace pm
