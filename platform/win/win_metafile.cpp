// Recorded pictures in our own text format (see win_metafile.hpp).
#include "platform/win/win_metafile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "platform/win/win_internal.hpp"

namespace vk::win {

namespace {

constexpr std::string_view kMagic = "VESKARO-METAFILE";

struct Picture {
  MetafileHeader header;
  std::vector<std::string> lines;
};

struct Recording {
  MetafileHeader header;
  std::vector<std::string> lines;
  std::string file;
};

struct MetaState {
  detail::HandleTable<Picture> pictures;
  std::map<std::uint32_t, Recording> recordings;  // by context id
};
MetaState& M() {
  static MetaState s;
  return s;
}

// A line break inside a text would end the line: it is written "\n".
std::string one_line(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// ---- the line reader ------------------------------------------------------------------

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool word(std::string_view& out) {
    skip();
    const std::size_t start = i_;
    while (i_ < s_.size() && s_[i_] != ' ') ++i_;
    out = s_.substr(start, i_ - start);
    return !out.empty();
  }
  bool integer(int& out) {
    std::string_view w;
    if (!word(w)) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size();
  }
  bool hex(std::uint32_t& out) {
    std::string_view w;
    if (!word(w) || w.size() < 3 || w.substr(0, 2) != "0x") return false;
    const auto r = std::from_chars(w.data() + 2, w.data() + w.size(), out, 16);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size() && out <= 0xFFFFFF;
  }
  bool rect(RECT& r) {
    skip();
    if (i_ >= s_.size() || s_[i_] != '[') return false;
    ++i_;
    if (!integer(r.left) || !integer(r.top) || !integer(r.right)) return false;
    skip();
    const std::size_t close = s_.find(']', i_);
    if (close == std::string_view::npos) return false;
    const std::string_view w = s_.substr(i_, close - i_);
    const auto res = std::from_chars(w.data(), w.data() + w.size(), r.bottom);
    if (res.ec != std::errc{} || res.ptr != w.data() + w.size() || w.empty()) return false;
    i_ = close + 1;
    return true;
  }
  bool at_rect() {
    skip();
    return i_ < s_.size() && s_[i_] == '[';
  }
  bool text(std::string& out) {
    skip();
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    ++i_;
    out.clear();
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (i_ >= s_.size()) return false;
        const char e = s_[i_++];
        if (e == 'n') out += '\n';
        else if (e == 'r') out += '\r';
        else if (e == '"' || e == '\\') out += e;
        else return false;
      } else {
        out += c;
      }
    }
    return false;  // never closed
  }
  bool end() {
    skip();
    return i_ == s_.size();
  }

 private:
  void skip() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

struct Call {
  std::string verb;
  std::vector<int> v;  // the numbers in order (a point list without its count)
  std::optional<RECT> rect;
  std::string text;
  std::uint32_t colour = 0;
};

int fixed_count(std::string_view verb) {
  if (verb == "MoveToEx" || verb == "LineTo") return 2;
  if (verb == "Rectangle" || verb == "Ellipse" || verb == "FillRect" || verb == "FrameRect") return 4;
  if (verb == "RoundRect") return 6;
  if (verb == "Arc" || verb == "Chord") return 8;
  return -1;
}

bool parse_call(std::string_view line, Call& c) {
  Reader r(line);
  std::string_view verb;
  if (!r.word(verb)) return false;
  c = Call{};
  c.verb = std::string(verb);
  if (const int n = fixed_count(verb); n > 0) {
    c.v.resize(n);
    for (int& x : c.v)
      if (!r.integer(x)) return false;
    return r.end();
  }
  if (verb == "Polygon" || verb == "Polyline" || verb == "PolyBezier") {
    int n = 0;
    if (!r.integer(n) || n < 2 || n > 100000) return false;
    if (verb == "PolyBezier" && (n < 4 || (n - 1) % 3 != 0)) return false;
    c.v.resize(2 * static_cast<std::size_t>(n));
    for (int& x : c.v)
      if (!r.integer(x)) return false;
    return r.end();
  }
  if (verb == "SetPixel") {
    c.v.resize(2);
    return r.integer(c.v[0]) && r.integer(c.v[1]) && r.hex(c.colour) && r.end();
  }
  if (verb == "ExtTextOut") {
    c.v.resize(2);
    if (!r.integer(c.v[0]) || !r.integer(c.v[1])) return false;
    if (r.at_rect()) {
      RECT rc;
      if (!r.rect(rc)) return false;
      c.rect = rc;
    }
    return r.text(c.text) && r.end();
  }
  if (verb == "DrawText") {
    RECT rc;
    if (!r.integer(rc.left) || !r.integer(rc.top) || !r.integer(rc.right) || !r.integer(rc.bottom)) return false;
    c.rect = rc;
    return r.text(c.text) && r.end();
  }
  return false;
}

bool parse_header(std::string_view line, MetafileHeader& h) {
  Reader r(line);
  std::string_view magic;
  int version = 0;
  if (!r.word(magic) || magic != kMagic || !r.integer(version) || version != 1) return false;
  RECT& f = h.frame;
  if (!r.integer(f.left) || !r.integer(f.top) || !r.integer(f.right) || !r.integer(f.bottom)) return false;
  if (!r.integer(h.horz_res) || !r.integer(h.vert_res) || !r.integer(h.horz_size) || !r.integer(h.vert_size))
    return false;
  if (f.right <= f.left || f.bottom <= f.top || h.horz_res <= 0 || h.vert_res <= 0 || h.horz_size <= 0 ||
      h.vert_size <= 0)
    return false;
  return r.text(h.title) && r.text(h.text) && r.end();
}

// ---- files ---------------------------------------------------------------------------------

bool write_file(const std::string& path, const std::string& data) {
  const int fd = open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(error_from_errno(errno));
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) { SetLastError(error_from_errno(errno)); return false; }
  return true;
}

bool read_file(const std::string& path, std::string& out) {
  const int fd = open_file(path, O_RDONLY);
  if (fd < 0) return false;
  out.clear();
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(error_from_errno(errno));
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

HENHMETAFILE add_picture(Picture p) { return HENHMETAFILE{M().pictures.add(std::move(p))}; }

}  // namespace

// ---- the text form ---------------------------------------------------------------------------

std::string metafile_text(const MetafileHeader& h, const std::vector<std::string>& lines) {
  std::string out = std::string(kMagic) + " 1 " + std::to_string(h.frame.left) + ' ' + std::to_string(h.frame.top) +
                    ' ' + std::to_string(h.frame.right) + ' ' + std::to_string(h.frame.bottom) + ' ' +
                    std::to_string(h.horz_res) + ' ' + std::to_string(h.vert_res) + ' ' +
                    std::to_string(h.horz_size) + ' ' + std::to_string(h.vert_size) + ' ' +
                    one_line(detail::quoted(h.title)) + ' ' + one_line(detail::quoted(h.text)) + '\n';
  for (const std::string& l : lines) out += l + '\n';
  return out;
}

bool parse_metafile_text(std::string_view text, MetafileHeader& header, std::vector<std::string>& lines) {
  MetafileHeader h;
  std::vector<std::string> out;
  if (text.empty() || text.back() != '\n') return false;  // cut short
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (first) {
      if (!parse_header(line, h)) return false;
      first = false;
      continue;
    }
    Call c;
    if (!parse_call(line, c)) return false;
    out.emplace_back(line);
  }
  if (first) return false;
  header = std::move(h);
  lines = std::move(out);
  return true;
}

// ---- recording -----------------------------------------------------------------------------

namespace detail {

void log_draw(HDC dc, const std::string& line) {
  log_call(line);
  auto& recs = M().recordings;
  if (recs.empty()) return;
  const auto it = recs.find(dc.id);
  if (it != recs.end()) it->second.lines.push_back(one_line(line));
}

void reset_metafiles() {
  M().pictures.clear();
  M().recordings.clear();
}

}  // namespace detail

HDC CreateEnhMetaFileA(HDC reference, std::string_view file, const RECT* frame, std::string_view description) {
  MetafileHeader h;
  h.horz_res = GetDeviceCaps(reference, HORZRES);
  h.vert_res = GetDeviceCaps(reference, VERTRES);
  h.horz_size = GetDeviceCaps(reference, HORZSIZE);
  h.vert_size = GetDeviceCaps(reference, VERTSIZE);
  if (h.horz_res <= 0 || h.vert_res <= 0 || h.horz_size <= 0 || h.vert_size <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return {};
  }
  if (frame) {
    if (frame->right <= frame->left || frame->bottom <= frame->top) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return {};
    }
    h.frame = *frame;
  } else {
    h.frame = RECT{0, 0, h.horz_size * 100, h.vert_size * 100};
  }
  // "title\0text\0\0": the texts up to their zero bytes.
  const std::size_t z = description.find('\0');
  h.title = std::string(description.substr(0, z));
  if (z != std::string_view::npos) {
    const std::string_view rest = description.substr(z + 1);
    h.text = std::string(rest.substr(0, rest.find('\0')));
  }
  const HDC dc = CreateCompatibleDC(reference);
  if (!dc) return {};
  M().recordings[dc.id] = Recording{std::move(h), {}, std::string(file)};
  return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
  auto& recs = M().recordings;
  const auto it = recs.find(dc.id);
  if (it == recs.end()) { SetLastError(ERROR_INVALID_HANDLE); return {}; }
  Recording rec = std::move(it->second);
  recs.erase(it);
  DeleteDC(dc);
  if (!rec.file.empty() && !write_file(rec.file, metafile_text(rec.header, rec.lines))) return {};
  return add_picture(Picture{std::move(rec.header), std::move(rec.lines)});
}

HENHMETAFILE GetEnhMetaFileA(std::string_view file) {
  std::string text;
  if (!read_file(std::string(file), text)) return {};
  Picture p;
  if (!parse_metafile_text(text, p.header, p.lines)) { SetLastError(ERROR_INVALID_DATA); return {}; }
  return add_picture(std::move(p));
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, std::string_view file) {
  const Picture* p = M().pictures.get(metafile.id);
  if (p == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return {}; }
  Picture copy = *p;
  if (!file.empty() && !write_file(std::string(file), metafile_text(copy.header, copy.lines))) return {};
  return add_picture(std::move(copy));
}

bool DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (!M().pictures.remove(metafile.id)) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  return true;
}

bool GetEnhMetaFileHeader(HENHMETAFILE metafile, MetafileHeader& out) {
  const Picture* p = M().pictures.get(metafile.id);
  if (p == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  out = p->header;
  return true;
}

std::vector<std::string> enh_metafile_lines(HENHMETAFILE metafile) {
  const Picture* p = M().pictures.get(metafile.id);
  return p ? p->lines : std::vector<std::string>{};
}

std::size_t live_enh_metafiles() { return M().pictures.ids().size(); }

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT& rect) {
  const Picture* found = M().pictures.get(metafile.id);
  if (found == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  if (GetDeviceCaps(dc, HORZRES) == 0) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  const Picture p = *found;  // a replay onto a recording of itself adds lines
  // The frame back in the reference device's pixels, then onto rect.
  const MetafileHeader& h = p.header;
  const double kx = h.horz_res / (h.horz_size * 100.0), ky = h.vert_res / (h.vert_size * 100.0);
  const double fx0 = h.frame.left * kx, fy0 = h.frame.top * ky;
  // Differences in double: the ends of int are 2^32 apart.
  const double sx = (static_cast<double>(rect.right) - rect.left) / ((static_cast<double>(h.frame.right) - h.frame.left) * kx);
  const double sy = (static_cast<double>(rect.bottom) - rect.top) / ((static_cast<double>(h.frame.bottom) - h.frame.top) * ky);
  // A point scaled beyond int is held at its end instead of wrapping round.
  auto to_int = [](double v) {
    const double r = std::round(v);
    if (!(r > INT_MIN)) return INT_MIN;  // NaN too
    if (r >= INT_MAX) return INT_MAX;
    return static_cast<int>(r);
  };
  auto X = [&](int x) { return to_int(rect.left + (x - fx0) * sx); };
  auto Y = [&](int y) { return to_int(rect.top + (y - fy0) * sy); };
  auto R = [&](const RECT& r) { return RECT{X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; };
  const UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  bool ok = true;
  for (const std::string& line : p.lines) {
    Call c;
    if (!parse_call(line, c)) { ok = false; continue; }  // checked when made: never here
    const std::vector<int>& v = c.v;
    const std::string& verb = c.verb;
    if (verb == "MoveToEx") ok &= MoveToEx(dc, X(v[0]), Y(v[1]), nullptr);
    else if (verb == "LineTo") ok &= LineTo(dc, X(v[0]), Y(v[1]));
    else if (verb == "Rectangle") ok &= Rectangle(dc, X(v[0]), Y(v[1]), X(v[2]), Y(v[3]));
    else if (verb == "Ellipse") ok &= Ellipse(dc, X(v[0]), Y(v[1]), X(v[2]), Y(v[3]));
    else if (verb == "RoundRect")
      ok &= RoundRect(dc, X(v[0]), Y(v[1]), X(v[2]), Y(v[3]), to_int(v[4] * sx), to_int(v[5] * sy));
    else if (verb == "Arc" || verb == "Chord")
      ok &= (verb == "Arc" ? Arc : Chord)(dc, X(v[0]), Y(v[1]), X(v[2]), Y(v[3]), X(v[4]), Y(v[5]), X(v[6]), Y(v[7]));
    else if (verb == "FillRect" || verb == "FrameRect") {
      const HBRUSH brush = GetCurrentObject(dc, OBJ_BRUSH);
      const RECT r = R(RECT{v[0], v[1], v[2], v[3]});
      ok &= (verb == "FillRect" ? FillRect(dc, r, brush) : FrameRect(dc, r, brush)) != 0;
    } else if (verb == "Polygon" || verb == "Polyline" || verb == "PolyBezier") {
      std::vector<POINT> pts(v.size() / 2);
      for (std::size_t i = 0; i < pts.size(); ++i) pts[i] = POINT{X(v[2 * i]), Y(v[2 * i + 1])};
      const int n = static_cast<int>(pts.size());
      ok &= verb == "Polygon" ? Polygon(dc, pts.data(), n)
            : verb == "Polyline" ? Polyline(dc, pts.data(), n) : PolyBezier(dc, pts.data(), n);
    } else if (verb == "SetPixel") {
      ok &= SetPixelV(dc, X(v[0]), Y(v[1]), c.colour);
    } else if (verb == "ExtTextOut") {
      RECT r;
      if (c.rect) r = R(*c.rect);
      ok &= ExtTextOutA(dc, X(v[0]), Y(v[1]), 0, c.rect ? &r : nullptr, c.text);
    } else if (verb == "DrawText") {
      RECT r = R(*c.rect);
      DrawTextA(dc, c.text, r, DT_LEFT | DT_NOCLIP);
    }
  }
  SetTextAlign(dc, align);
  if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
  return ok;
}

}  // namespace vk::win
