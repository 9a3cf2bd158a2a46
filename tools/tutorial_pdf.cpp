// tutorial-pdf SOURCE PDF: the tutorial made from its text source at build
// time, on cairo's PDF surface.  The source is plain text: "# " a title,
// "## " a heading, a line indented by four blanks a line of commands in a
// fixed-width face, a blank line between paragraphs; the other lines of a
// paragraph are joined and set flush left in lines that fit the page.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPageWidth = 595.0, kPageHeight = 842.0;  // A4 in points
constexpr double kMargin = 64.0;

struct Face {
  const char* family;
  cairo_font_weight_t weight;
  double size;
  double leading;  // line height
};
constexpr Face kTitle{"Liberation Sans", CAIRO_FONT_WEIGHT_BOLD, 20.0, 28.0};
constexpr Face kHeading{"Liberation Sans", CAIRO_FONT_WEIGHT_BOLD, 13.0, 20.0};
constexpr Face kBody{"Liberation Serif", CAIRO_FONT_WEIGHT_NORMAL, 11.0, 15.0};
constexpr Face kCode{"Liberation Mono", CAIRO_FONT_WEIGHT_NORMAL, 10.0, 14.0};

class Writer {
 public:
  explicit Writer(cairo_t* cr) : cr_(cr) {}
  ~Writer() { cairo_show_page(cr_); }

  // Lines of text in a face, each moved down by its leading; a line that
  // would pass the bottom margin goes to a new page.
  void line(const std::string& text, const Face& f, double indent = 0.0) {
    use(f);
    if (y_ + f.leading > kPageHeight - kMargin) {
      cairo_show_page(cr_);
      ++page_;
      y_ = kMargin;
      page_number();
      use(f);
    }
    y_ += f.leading;
    cairo_move_to(cr_, kMargin + indent, y_);
    cairo_show_text(cr_, text.c_str());
  }
  // A paragraph set in lines no wider than the text column.
  void paragraph(const std::string& text, const Face& f) {
    use(f);
    const double width = kPageWidth - 2 * kMargin;
    std::string current, word;
    std::vector<std::string> words;
    for (char c : text) {
      if (c == ' ') {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    if (!word.empty()) words.push_back(word);
    for (const std::string& w : words) {
      const std::string tried = current.empty() ? w : current + " " + w;
      cairo_text_extents_t e;
      cairo_text_extents(cr_, tried.c_str(), &e);
      if (e.x_advance > width && !current.empty()) {
        line(current, f);
        current = w;
      } else {
        current = tried;
      }
    }
    if (!current.empty()) line(current, f);
  }
  void space(double points) { y_ += points; }
  void first_page() { page_number(); }

 private:
  void use(const Face& f) {
    cairo_select_font_face(cr_, f.family, CAIRO_FONT_SLANT_NORMAL, f.weight);
    cairo_set_font_size(cr_, f.size);
  }
  void page_number() {
    use(kBody);
    const std::string n = std::to_string(page_);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, n.c_str(), &e);
    cairo_move_to(cr_, (kPageWidth - e.x_advance) / 2, kPageHeight - kMargin / 2);
    cairo_show_text(cr_, n.c_str());
  }

  cairo_t* cr_;
  double y_ = kMargin;
  int page_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tutorial-pdf SOURCE PDF\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "tutorial-pdf: cannot read %s\n", argv[1]);
    return 1;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kPageWidth, kPageHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "tutorial-pdf: cannot write %s\n", argv[2]);
    return 1;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "VESKARO Tutorial");
  // A fixed date (the program's version date) rather than the build time,
  // so that the same source always gives the same bytes.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2017-05-05T00:00:00");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, "2017-05-05T00:00:00");
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  {
    Writer w(cr);
    w.first_page();
    std::string paragraph, line;
    const auto flush = [&] {
      if (!paragraph.empty()) {
        w.paragraph(paragraph, kBody);
        w.space(6);
      }
      paragraph.clear();
    };
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("## ", 0) == 0) {
        flush();
        w.space(6);
        w.line(line.substr(3), kHeading);
        w.space(2);
      } else if (line.rfind("# ", 0) == 0) {
        flush();
        w.line(line.substr(2), kTitle);
        w.space(8);
      } else if (line.rfind("    ", 0) == 0) {
        flush();
        w.line(line.substr(4), kCode, 18.0);
        w.space(2);
      } else if (line.empty()) {
        flush();
      } else {
        paragraph += (paragraph.empty() ? "" : " ") + line;
      }
    }
    flush();
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // The faces chosen by name stay in cairo's and fontconfig's caches until
  // they are reset; released here so that the program ends owning nothing.
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "tutorial-pdf: %s: %s\n", argv[2], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
