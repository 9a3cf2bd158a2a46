/*
 * Draws leg pressure profiles as one continuous pen path per picture. storeprofile appends each
 * diagram to a ProfilePath, displayprofile scales the whole path to the page and plots it, and the
 * caller ends the recording with enddrawing once it has added its own text. createprofile does
 * this for one profile and multiprofile for up to ten, whose captions must already stand in the
 * cadprs prompts. inputtrafficprofiles and inputearthprofiles put the single picture beside a
 * panel of its values.
 */
#include "input_dialogs/profile_display.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "input_dialogs/cycle.hpp"
#include "dialogs/tables.hpp"
#include "job/files.hpp"
#include "job/settings.hpp"
#include "model/leg_profiles.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "shell/drawing.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

constexpr int kLevels = 11;

// Level 0 is the top at h and level 10 the foot: with h = 50, level 3 lies at 50 - 15 = 35.
float level_y(float h, int t) { return h - static_cast<float>(t) * 0.1f * h; }

float largest(const Profile11& p) {
  float h = p(1);
  for (int i = 2; i <= kLevels; ++i) h = std::max(h, p(i));
  return h;
}

// The page point of a path point, by the scale of displayprofile.
struct PageScale {
  float xmin = 0, ymin = 0, scale = 1, ox = 0, oy = 0;
  float x(float px) const { return 0.1f + (px - xmin) * scale + ox; }
  float y(float py) const { return 0.1f + (py - ymin) * scale + oy; }
};

PageScale page_scale(int count, const ProfilePath& path) {
  PageScale s;
  if (count < 1) return s;
  float xmax = path.x[0], ymax = path.y[0];
  s.xmin = xmax;
  s.ymin = ymax;
  for (int i = 1; i < count; ++i) {
    s.xmin = std::min(s.xmin, path.x[static_cast<std::size_t>(i)]);
    xmax = std::max(xmax, path.x[static_cast<std::size_t>(i)]);
    s.ymin = std::min(s.ymin, path.y[static_cast<std::size_t>(i)]);
    ymax = std::max(ymax, path.y[static_cast<std::size_t>(i)]);
  }
  const float dx = xmax - s.xmin, dy = ymax - s.ymin;
  // 0.120482 is 1 / 8.3, so an extent of 83 gives size 10 and scale 1 / 11, and the path spans
  // about 7.55 page units. The larger extent sets one scale for both directions.
  float size = std::max(dx * 0.120482f, dy * 0.120482f);
  // Zero pressures throughout give createprofile a diagram of height 0 with every point in one
  // place; size 1 avoids a division by zero.
  if (size == 0.0f) size = 1.0f;
  s.scale = 1.0f / (1.1f * size);
  s.ox = 4.15f - 0.5f * dx * s.scale;
  s.oy = 4.15f - 0.5f * dy * s.scale;
  return s;
}

// The level rows of a value panel from row `first` on: the depth below
// the surface, the pressure as real2string writes it (11 characters).
void level_rows(DialogRows& r, int first, float depth, const Profile11& profile) {
  // Eleven levels span the leg in tenths: at depth 1.00 m on a 3 m leg the rows run from 1.00 to
  // 4.00 m.
  const float step = 0.1f * leg_model_height();
  for (int t = 0; t < kLevels; ++t) {
    Ftext<45> pressure;
    real2string(profile(t + 1), pressure);
    r.text(first + t, fio::f(depth + static_cast<float>(t) * step, 6, 2) + " m from surface - " +
                          std::string(pressure.sub(1, 11)) + " (kPa)");
  }
}

// The profile's window beside its value panel, closed when the panel
// returns.
void value_panel(const Ftext<30>& caption, const Profile11& profile,
                 const std::function<void(DialogRows&)>& fill) {
  std::uint32_t window = 0;
  displayprofiles(profile, window);
  const std::string title = "Leg pressures -" + std::string(caption.rtrim());
  show_rows({.title = title, .width = 150, .rows = 18, .default_type = row_type::note}, [&](DialogRows& r) {
    fill(r);
    r.text(17, "OK", row_type::small_button);
  });
  if (window != 0) ui().close_window(window);
}

float depth_of(int k, std::span<const float> depths) {
  return k >= 1 && static_cast<std::size_t>(k) <= depths.size() ? depths[static_cast<std::size_t>(k - 1)] : 0.0f;
}

}  // namespace

void storeprofile(float h, const Profile11& profile, ProfilePath& path, float x0, int& position, float& xmax,
                  std::span<float> values) {
  // Starting at the axis means that xmax never falls left of it, so a diagram without positive
  // pressures still gives the next one a usable starting point.
  xmax = x0;
  // Points past the path's room are dropped: 10 diagrams need 360.
  const auto put = [&](float x, float y, float value) {
    if (position >= 1 && position <= kPathPoints) {
      const std::size_t i = static_cast<std::size_t>(position - 1);
      path.x[i] = x;
      path.y[i] = y;
      if (i < values.size()) values[i] = value;
    }
    xmax = std::max(xmax, x);
    // The position advances for dropped points too, so it can end beyond kPathPoints;
    // displayprofile clamps the count.
    ++position;
  };
  put(x0, 0.0f, 0.0f);
  put(x0, h, 0.0f);
  for (int t = 0; t < kLevels; ++t) {
    const float p = profile(t + 1), y = level_y(h, t);
    // Ending at the pressure point again lets the next level's first point draw the sloping
    // outline between them. Two axis points and 11 levels of three points make 35 points a
    // diagram.
    put(x0 + p, y, p);
    put(x0, y, 0.0f);
    put(x0 + p, y, 0.0f);
  }
}

void displayprofile(int count, const ProfilePath& path, std::uint32_t window, std::span<const Ftext<45>> captions,
                    std::span<const float> caption_x, std::span<const float> caption_y, float angle, int caption_count,
                    int caption_flag) {
  startdrawingdisp(window);
  count = std::clamp(count, 0, kPathPoints);
  const PageScale s = page_scale(count, path);
  const int pen = lstpos.profile_pen();
  newpen(pen);
  for (int i = 0; i < count; ++i)
    plot(s.x(path.x[static_cast<std::size_t>(i)]), s.y(path.y[static_cast<std::size_t>(i)]), i == 0 ? 3 : 2);
  // The recording stays open on both ways out, so the caller can add text before enddrawing.
  if (caption_flag != 1) return;
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge number;
  // the shortest span then sets the limit.
  const std::size_t shown =
      std::min({static_cast<std::size_t>(std::max(caption_count, 0)), captions.size(), caption_x.size(), caption_y.size()});
  for (std::size_t i = 0; i < shown; ++i) {
    const std::string_view text = captions[i].rtrim();
    plottext(text, static_cast<int>(text.size()), s.x(caption_x[i]) - 0.25f, s.y(caption_y[i]), angle, 8, pen);
  }
}

void createprofile(float h, const Profile11& profile, std::uint32_t window) {
  ProfilePath path;
  std::array<float, kPathPoints> values{};
  int position = 1;
  float xmax = 0.0f;
  storeprofile(h, profile, path, 0.0f, position, xmax, values);
  // The point after the diagram is the origin: the path closes on it.
  displayprofile(position, path, window, {}, {}, {}, 0.0f, 0, 0);
  enddrawing();
}

void displayprofiles(const Profile11& profile, std::uint32_t& window) {
  disp_curstart(window, 1);
  createprofile(largest(profile), profile, window);
}

void multiprofile(std::span<const Profile11> profiles, int n, std::uint32_t& window) {
  n = std::clamp(n, 0, std::min<int>(10, static_cast<int>(profiles.size())));
  std::array<Ftext<45>, 11> captions;
  for (int r = 1; r <= 11; ++r) captions[static_cast<std::size_t>(r - 1)] = cadprs.prompt(r);
  disp_curstart(window, 0);
  // The height: at each level the first profile and every profile summed.
  float h = 0.0f;
  if (n > 0)
    for (int t = 1; t <= kLevels; ++t) {
      float sum = profiles[0](t);
      for (int j = 0; j < n; ++j) sum += profiles[static_cast<std::size_t>(j)](t);
      h = std::max(h, sum);
    }
  // With h = 100 and five profiles the gap is 120 / 4 = 30. A single profile has no gap, which
  // also keeps the divisor from being 0.
  const float spacing = n > 1 ? 1.2f * h / static_cast<float>(n - 1) : 0.0f;
  ProfilePath path;
  std::array<float, kPathPoints> values{};
  std::array<float, 10> caption_x{}, caption_y{};
  float x0 = 0.0f, xmax = 0.0f;
  int position = 0;
  for (int j = 0; j < n; ++j) {
    // Skipping a point leaves it at the origin between two diagrams, so the pen returns along the
    // base line before it reaches the next axis. Diagrams start at points 1, 37, 73 and so on, and
    // the tenth ends at point 359.
    position += 1;
    storeprofile(h, profiles[static_cast<std::size_t>(j)], path, x0, position, xmax, values);
    caption_x[static_cast<std::size_t>(j)] = x0;
    caption_y[static_cast<std::size_t>(j)] = 0.1f * h;
    x0 = xmax + spacing;
  }
  displayprofile(position, path, window, captions, caption_x, caption_y, 90.0f, n, 1);
  profiletext();
  enddrawing();
  // The labels are read once: the file goes when the picture is drawn.
  std::error_code ec;
  std::filesystem::remove(kind_path("profile.txt", kind_settings), ec);
}

void profiletext() {
  const std::string path = kind_path("profile.txt", kind_settings);
  // A missing or unreadable file gives no labels.
  std::string text;
  if (!read_whole_file(path, text)) text.clear();
  fio::ListReader in{std::string_view(text)};
  float x = 0, y = 0, v = 0;
  // Each triple is x, y and value, with the position already in page units: it goes to plottext
  // without the scaling that displayprofile gives the path.
  while (in.read_floats({&x, &y, &v})) {
    const std::string label(trimmed(fio::i(std::lround(v), 4)));
    plottext(label, static_cast<int>(label.size()), x, y + 0.1f, 0.0f, 10, lstpos.moment_pen());
  }
  const std::string_view heading = "PRESSURE PROFILES DOWN VESKARO LEG";
  plottext(heading, static_cast<int>(heading.size()), 0.0f, 8.5f, 0.0f, 14, lstpos.text_pen());
}

void inputtrafficprofiles(int k, std::span<const float> depths, const Ftext<30>& caption, const Profile11& profile) {
  const float d = depth_of(k, depths);
  value_panel(caption, profile, [&](DialogRows& r) {
    r.text(1, "Depth of fill = " + fio::f(d, 6, 2) + " m");
    // selecttrafficprofile tests the same field when it picks its evaluation mode.
    r.text(2, vesint.ll_distribution == 1 ? "Using pyramid distribution" : "Using Bousinessque distribution");
    level_rows(r, 3, d, profile);
  });
}

void inputearthprofiles(int k, std::span<const float> depths, const Ftext<30>& caption, const Profile11& profile) {
  const float d = depth_of(k, depths);
  value_panel(caption, profile, [&](DialogRows& r) {
    r.text(1, "Depth of fill = " + fio::f(d, 6, 2) + " m  Leg = " + fio::f(leg_model_height(), 6, 2) + " m");
    level_rows(r, 2, d, profile);
  });
}

}  // namespace vk
