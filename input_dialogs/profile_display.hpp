// The horizontal pressure profiles of a leg as pictures: each profile a
// pressure diagram beside a vertical axis, with a line from the axis to
// the diagram at each of its 11 levels.  Several side by side in one large
// window with their captions upright, or one in a narrow window at the
// left of the screen beside a panel that lists its values.  Each window is
// recorded (it repaints itself) and returned to the caller, who closes it
// when its own panel returns.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/ftext.hpp"
#include "model/deck_loads.hpp"

namespace vk {

// A path of up to 10 diagrams: its points (profile units: pressures
// across, the same units up); points never written stay at the origin.
inline constexpr int kPathPoints = 400;
struct ProfilePath {
  std::array<float, kPathPoints> x{}, y{};
};

// Appends one diagram of height h with its axis at x0 from point
// `position` (1-based) on: the axis from the foot up, then at each level
// out to the pressure, back to the axis and out again.  position := one
// past its last point; xmax := the largest x it wrote; values(point) :=
// the pressure at the first point of each level, 0 at the others.
void storeprofile(float h, const Profile11& profile, ProfilePath& path, float x0, int& position, float& xmax,
                  std::span<float> values);
// Scales the first count points into the drawing page (the larger extent
// 8.3 / 1.1 units, centred on (4.25, 4.25)) and draws them on the window
// in the pressure profiles' pen; then, when caption_flag is 1, captions
// 1..caption_count at their path points (0.25 to the left), turned by
// angle degrees.
void displayprofile(int count, const ProfilePath& path, std::uint32_t window, std::span<const Ftext<45>> captions,
                    std::span<const float> caption_x, std::span<const float> caption_y, float angle, int caption_count,
                    int caption_flag);
// One diagram at x 0, as high as its largest pressure, drawn without
// captions; the recording ends.
void createprofile(float h, const Profile11& profile, std::uint32_t window);
// One profile in a new window at the left edge of the screen; its handle.
void displayprofiles(const Profile11& profile, std::uint32_t& window);
// Profiles 1..n (1 to 10) side by side in a new window over the whole
// screen, captioned by prompt rows 1..n of cadprs, with the labels of
// profile.txt and the heading; its handle.
void multiprofile(std::span<const Profile11> profiles, int n, std::uint32_t& window);
// The labels of profile.txt (settings directory) and the heading.
void profiletext();

// A profile beside the panel "Leg pressures -" + caption of its 11 values
// at fill depth depths[k - 1] (m); the window closed when the panel
// returns.
void inputtrafficprofiles(int k, std::span<const float> depths, const Ftext<30>& caption, const Profile11& profile);
void inputearthprofiles(int k, std::span<const float> depths, const Ftext<30>& caption, const Profile11& profile);

}  // namespace vk
