// The PDF printer: contexts on page images, jobs written through a
// temporary file; the error the common dialogs report.
#include <cairo-pdf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/text.hpp"
#include "platform/host.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_print_internal.hpp"
#include "platform/win/win_commdlg_internal.hpp"

namespace vk::win {

namespace detail {
namespace {

struct Job {
  HDC dc;
  DEVMODE mode;
  ABORTPROC abort;
  enum State { Idle, Document, Page, Aborted } state = Idle;
  std::string final_path, temp_path;
  int fd = -1;
  int write_errno = 0;
  bool discard = false;  // an abandoned document: nothing more is written
  cairo_surface_t* pdf = nullptr;
  cairo_surface_t* page = nullptr;
  std::vector<PrintedText> texts;  // the page's texts, in the order drawn
  SIZE page_size;
  std::pair<double, double> page_points;
  int pages = 0;
};

struct PrintState {
  HandleTable<Job> jobs;
  int next_job_id = 1;
  std::string last_file;
  PrintFailure failure;
  DWORD dialog_error = 0;
  // The last page's image, kept for the next page of its size: a page is
  // 35 MB, and making its memory anew for every page is what costs.
  cairo_surface_t* spare = nullptr;
};
PrintState& S() {
  static PrintState s;
  return s;
}

Job* job_of(HDC dc, std::uint32_t* id = nullptr);

void release_page(cairo_surface_t* page) {
  if (page == nullptr) return;
  if (S().spare) cairo_surface_destroy(S().spare);
  S().spare = page;
}

cairo_surface_t* blank_page(SIZE size) {
  cairo_surface_t* page = S().spare;
  S().spare = nullptr;
  if (page && (cairo_image_surface_get_width(page) != size.cx || cairo_image_surface_get_height(page) != size.cy)) {
    cairo_surface_destroy(page);
    page = nullptr;
  }
  if (page == nullptr) page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
  if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(page);
    return nullptr;
  }
  cairo_surface_flush(page);
  std::memset(cairo_image_surface_get_data(page), 0xFF,
              static_cast<std::size_t>(cairo_image_surface_get_stride(page)) * static_cast<std::size_t>(size.cy));
  cairo_surface_mark_dirty(page);
  return page;
}

cairo_status_t write_to_fd(void* closure, const unsigned char* data, unsigned int length) {
  Job* j = static_cast<Job*>(closure);
  if (j->discard) return CAIRO_STATUS_SUCCESS;
  while (length > 0) {
    const ssize_t n = ::write(j->fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      j->write_errno = errno;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

void release_texts(Job& j) {
  for (PrintedText& t : j.texts) cairo_scaled_font_destroy(t.font);
  j.texts.clear();
}

// The page's texts over its image, as text: in the places and fonts the
// image shows them, nearly transparent, so that the page looks as it was
// drawn while its texts can be found, copied and read back.
void text_layer(Job& j, cairo_t* cr) {
  for (const PrintedText& t : j.texts) {
    cairo_save(cr);
    if (t.clipped) {
      cairo_rectangle(cr, t.clip_x, t.clip_y, t.clip_width, t.clip_height);
      cairo_clip(cr);
    }
    cairo_set_scaled_font(cr, t.font);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 1.0 / 255.0);
    cairo_show_text_glyphs(cr, t.utf8.data(), static_cast<int>(t.utf8.size()), t.glyphs.data(),
                           static_cast<int>(t.glyphs.size()), t.clusters.data(), static_cast<int>(t.clusters.size()),
                           cairo_text_cluster_flags_t{});
    cairo_restore(cr);
  }
  release_texts(j);
}

// Drops the document: nothing reaches the disk and the temporary file goes.
void abandon(Job& j) {
  j.discard = true;
  release_texts(j);
  release_page(j.page);
  j.page = nullptr;
  if (j.pdf) {
    cairo_surface_finish(j.pdf);
    cairo_surface_destroy(j.pdf);
  }
  j.pdf = nullptr;
  if (j.fd >= 0) ::close(j.fd);
  j.fd = -1;
  if (!j.temp_path.empty()) ::unlink(j.temp_path.c_str());
  j.temp_path.clear();
  j.discard = false;
}

// The abort procedure's answer; false aborts the job.
bool keep_going(Job& j) {
  if (!j.abort) return true;
  const ABORTPROC proc = j.abort;  // the procedure may replace itself
  if (proc(j.dc, 0)) return true;
  abandon(j);
  j.state = Job::Aborted;
  SetLastError(0);
  return false;
}

// The job could not be written: its file and the reason are kept for
// the message, the document goes, and the last error says why.
void failed(Job& j, int error) {
  S().failure = PrintFailure{j.final_path, error != 0 ? error : EIO};
  abandon(j);
  j.state = Job::Aborted;
  SetLastError(error_from_errno(S().failure.error));
}

std::string file_name_for(const std::string& document) {
  std::string name;
  for (char c : document) name += (c == '/' || c == '\0') ? '_' : c;
  name = rtrim(name);
  if (name.empty()) name = "Untitled";
  return name + ".pdf";
}

std::string latin1_to_utf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) out += static_cast<char>(c);
    else { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
  }
  return out;
}

mode_t file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The paper in points: A4 exactly, whatever the whole pixels of the page.
std::pair<double, double> paper_points(short orientation) {
  const double w = 210 / 25.4 * 72, h = 297 / 25.4 * 72;
  return orientation == DMORIENT_LANDSCAPE ? std::pair{h, w} : std::pair{w, h};
}

// The smallest rectangle holding every pixel that is not white: only that
// part of a page goes into the PDF (a blank page costs nothing).
RECT inked(cairo_surface_t* page) {
  const int w = cairo_image_surface_get_width(page), h = cairo_image_surface_get_height(page);
  const int stride = cairo_image_surface_get_stride(page);
  const unsigned char* data = cairo_image_surface_get_data(page);
  auto white = [&](int x, int y) {
    return (*reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x) & 0xFFFFFF) == 0xFFFFFF;
  };
  RECT r{w, h, 0, 0};
  const std::vector<unsigned char> blank(static_cast<std::size_t>(4 * w), 0xFF);
  for (int y = 0; y < h; ++y) {
    if (std::memcmp(data + static_cast<std::ptrdiff_t>(y) * stride, blank.data(), blank.size()) == 0) continue;
    int x = 0;
    while (x < w && white(x, y)) ++x;
    if (x == w) continue;
    int right = w - 1;
    while (white(right, y)) --right;
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, right + 1);
    r.top = std::min(r.top, y);
    r.bottom = y + 1;
  }
  return r;
}

}  // namespace

HDC new_printer_dc(std::uint32_t job);  // win_gdi.cpp

namespace {
Job* job_of(HDC dc, std::uint32_t* id) {
  for (std::uint32_t k : S().jobs.ids()) {
    Job* j = S().jobs.get(k);
    if (j && j->dc == dc) {
      if (id) *id = k;
      return j;
    }
  }
  return nullptr;
}
}  // namespace

void printed_text(std::uint32_t job, PrintedText text) {
  Job* j = S().jobs.get(job);
  if (j == nullptr || j->state != Job::Page || text.glyphs.empty()) return;
  cairo_scaled_font_reference(text.font);
  j->texts.push_back(std::move(text));
}

cairo_surface_t* printer_page_surface(std::uint32_t job) {
  Job* j = S().jobs.get(job);
  return j && j->state == Job::Page ? j->page : nullptr;
}

int printer_device_caps(std::uint32_t job, int index) {
  Job* j = S().jobs.get(job);
  if (j == nullptr) return 0;
  const SIZE s = j->state == Job::Page ? j->page_size : printer_page_size(j->mode.dmOrientation);
  switch (index) {
    case LOGPIXELSX: case LOGPIXELSY: return kPrinterDpi;
    case HORZRES: return s.cx;
    case VERTRES: return s.cy;
    case PHYSICALWIDTH: return s.cx + 2 * kPrinterMargin;
    case PHYSICALHEIGHT: return s.cy + 2 * kPrinterMargin;
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return kPrinterMargin;
    case HORZSIZE: return static_cast<int>(std::lround(s.cx * 25.4 / kPrinterDpi));
    case VERTSIZE: return static_cast<int>(std::lround(s.cy * 25.4 / kPrinterDpi));
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case RASTERCAPS: return RC_STRETCHBLT;
    case NUMCOLORS: return -1;
    case ASPECTX: case ASPECTY: return kPrinterDpi;
    case TECHNOLOGY: return DT_RASPRINTER;
    default: return 0;
  }
}

void printer_dc_deleted(std::uint32_t job) {
  if (Job* j = S().jobs.get(job)) abandon(*j);
  S().jobs.remove(job);
}

std::string print_directory() {
  const char* dir = std::getenv("TESSEL_PRINT_DIR");
  return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string(".");
}

void reset_printers() {
  PrintState& s = S();
  for (std::uint32_t id : s.jobs.ids())
    if (Job* j = s.jobs.get(id)) abandon(*j);
  s.jobs.clear();
  if (s.spare) cairo_surface_destroy(s.spare);
  s.spare = nullptr;
  s.last_file.clear();
  s.failure = PrintFailure{};
  s.dialog_error = 0;
}

}  // namespace detail

using namespace detail;

std::string default_printer_name() { return "PDF file"; }

SIZE printer_page_size(short orientation) {
  // A4, 210 x 297 mm, in whole printer pixels, less the margin all round.
  const int w = static_cast<int>(std::lround(210 / 25.4 * kPrinterDpi)) - 2 * kPrinterMargin;
  const int h = static_cast<int>(std::lround(297 / 25.4 * kPrinterDpi)) - 2 * kPrinterMargin;
  return orientation == DMORIENT_LANDSCAPE ? SIZE{h, w} : SIZE{w, h};
}

HDC CreateDCA(std::string_view, std::string_view device, const DEVMODE* mode) {
  ensure_ready();
  if (lower(device) != lower(default_printer_name())) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return {};
  }
  Job j;
  if (mode) j.mode = *mode;
  if (j.mode.dmOrientation != DMORIENT_LANDSCAPE) j.mode.dmOrientation = DMORIENT_PORTRAIT;
  const std::uint32_t id = S().jobs.add(std::move(j));
  if (id == 0) { SetLastError(ERROR_NOT_ENOUGH_MEMORY); return {}; }
  const HDC dc = new_printer_dc(id);
  S().jobs.get(id)->dc = dc;
  return dc;
}

HDC ResetDCA(HDC dc, const DEVMODE& mode) {
  Job* j = job_of(dc);
  if (j == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return {}; }
  j->mode = mode;
  if (j->mode.dmOrientation != DMORIENT_LANDSCAPE) j->mode.dmOrientation = DMORIENT_PORTRAIT;
  return dc;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
  Job* j = job_of(dc);
  if (j == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return SP_ERROR; }
  j->abort = std::move(proc);
  return 1;
}

int StartDocA(HDC dc, const DOCINFO& doc) {
  Job* j = job_of(dc);
  if (j == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return SP_ERROR; }
  if (j->state == Job::Document || j->state == Job::Page) { SetLastError(ERROR_INVALID_PARAMETER); return SP_ERROR; }
  j->state = Job::Idle;
  j->pages = 0;
  j->write_errno = 0;
  S().failure = PrintFailure{};
  if (!doc.lpszOutput.empty() && doc.lpszOutput != DEVNAMES{}.output) {
    j->final_path = host_path(doc.lpszOutput);
  } else {
    std::string d = print_directory();
    if (d.back() != '/') d += '/';
    j->final_path = d + file_name_for(doc.lpszDocName);
  }
  // The temporary file beside the target, so that the rename is atomic.
  const std::size_t slash = j->final_path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : j->final_path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? j->final_path : j->final_path.substr(slash + 1);
  std::string temp = dir + "." + base + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    failed(*j, errno);
    return SP_ERROR;
  }
  j->fd = fd;
  j->temp_path = temp;
  const auto [pw, ph] = paper_points(j->mode.dmOrientation);
  j->pdf = cairo_pdf_surface_create_for_stream(write_to_fd, j, pw, ph);
  if (cairo_surface_status(j->pdf) != CAIRO_STATUS_SUCCESS) {
    failed(*j, ENOMEM);
    return SP_ERROR;
  }
  // Version 1.4: no object streams, every page's dictionary stays readable.
  cairo_pdf_surface_restrict_to_version(j->pdf, CAIRO_PDF_VERSION_1_4);
  cairo_pdf_surface_set_metadata(j->pdf, CAIRO_PDF_METADATA_TITLE, latin1_to_utf8(doc.lpszDocName).c_str());
  cairo_pdf_surface_set_metadata(j->pdf, CAIRO_PDF_METADATA_CREATOR, "VESKARO");
  j->state = Job::Document;
  return S().next_job_id++;
}

int StartPage(HDC dc) {
  Job* j = job_of(dc);
  if (j == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return SP_ERROR; }
  if (j->state != Job::Document) { SetLastError(ERROR_INVALID_PARAMETER); return SP_ERROR; }
  if (!keep_going(*j)) return SP_APPABORT;
  j->page_size = printer_page_size(j->mode.dmOrientation);
  const auto [pw, ph] = paper_points(j->mode.dmOrientation);
  cairo_pdf_surface_set_size(j->pdf, pw, ph);
  j->page_points = {pw, ph};
  j->page = blank_page(j->page_size);
  if (j->page == nullptr) {
    failed(*j, ENOMEM);
    return SP_ERROR;
  }
  j->state = Job::Page;
  return 1;
}

int EndPage(HDC dc) {
  Job* j = job_of(dc);
  if (j == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return SP_ERROR; }
  if (j->state != Job::Page) { SetLastError(ERROR_INVALID_PARAMETER); return SP_ERROR; }
  if (!keep_going(*j)) return SP_APPABORT;
  cairo_surface_flush(j->page);
  const RECT ink = inked(j->page);
  if (ink.right > ink.left) {
    cairo_t* cr = cairo_create(j->pdf);
    // Printer pixels to points, the printable area inside the margins.
    cairo_scale(cr, 72.0 / kPrinterDpi, 72.0 / kPrinterDpi);
    cairo_translate(cr, kPrinterMargin, kPrinterMargin);
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(j->page, ink.left, ink.top, ink.right - ink.left, ink.bottom - ink.top);
    cairo_set_source_surface(cr, part, ink.left, ink.top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    text_layer(*j, cr);
    cairo_destroy(cr);
    cairo_surface_destroy(part);
  }
  release_texts(*j);
  cairo_surface_show_page(j->pdf);
  release_page(j->page);
  j->page = nullptr;
  j->state = Job::Document;
  ++j->pages;
  if (cairo_surface_status(j->pdf) != CAIRO_STATUS_SUCCESS) {
    failed(*j, j->write_errno != 0 ? j->write_errno : ENOMEM);
    return SP_ERROR;
  }
  return 1;
}

int EndDoc(HDC dc) {
  Job* j = job_of(dc);
  if (j == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return SP_ERROR; }
  if (j->state == Job::Page && EndPage(dc) <= 0) return SP_ERROR;
  if (j->state != Job::Document) { SetLastError(ERROR_INVALID_PARAMETER); return SP_ERROR; }
  cairo_surface_finish(j->pdf);
  int e = cairo_surface_status(j->pdf) != CAIRO_STATUS_SUCCESS ? (j->write_errno ? j->write_errno : ENOMEM) : 0;
  cairo_surface_destroy(j->pdf);
  j->pdf = nullptr;
  if (e == 0 && ::fchmod(j->fd, file_mode()) != 0) e = errno;
  if (e == 0 && ::fsync(j->fd) != 0) e = errno;
  if (::close(j->fd) != 0 && e == 0) e = errno;
  j->fd = -1;
  if (e == 0 && ::rename(j->temp_path.c_str(), j->final_path.c_str()) != 0) e = errno;
  if (e != 0) {
    failed(*j, e);
    return SP_ERROR;
  }
  j->temp_path.clear();
  j->state = Job::Idle;
  S().last_file = j->final_path;
  return 1;
}

int AbortDoc(HDC dc) {
  Job* j = job_of(dc);
  if (j == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return SP_ERROR; }
  abandon(*j);
  j->state = Job::Aborted;
  return 1;
}

std::string last_print_file() { return S().last_file; }

PrintFailure last_print_failure() { return S().failure; }

// ---- the dialogs --------------------------------------------------------------------------

DWORD CommDlgExtendedError() { return S().dialog_error; }
void detail::set_dialog_error(DWORD code) { S().dialog_error = code; }

}  // namespace vk::win
