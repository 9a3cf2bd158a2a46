// The common dialogs in the lower layer: the open and save file dialogs
// over one file-dialog record kept for the run (filter list, filter
// index, flags), the colour chooser and the font chooser, each keeping
// its record between calls, and the hook that titles a chooser.
//
// Texts come in as the caller's fields (trailing blanks dropped) and go
// back blank-padded into them (text, length).  The busy state is taken
// off while a dialog shows and put back after.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::ts {

// The filter list the next file dialog shows: size -1 restores the
// default ("All Files" "*.*" "Text Files" "*.txt"); a positive size starts
// a new list of that many bytes; every call but size -1 then appends the
// text and its terminating zero (the caller ends with an empty text).  A
// text that would not fit is refused ("Filter list too long in
// SET_OPEN_FILTER") and the list is left as it was.
void c_set_open_filter(std::string_view text, int size, int* stat = nullptr);

// The shared record's flags: 0x206000 when the run's first file dialog is
// an open one, 0x202002 when it is a save; flags given replace them for
// that dialog and the later ones.
struct FileDialogArgs {
  std::optional<std::string> title, directory, extension;
  int* flags = nullptr;
  vk::win::HWND window;                  // default the main window
  char* file_title = nullptr;            // out, blank-padded
  int file_title_length = 0;
};
// file (file_length characters, blank-padded) holds the initial name and
// on OK the chosen path.  False for Cancel (the text stays as passed;
// with stat, 0 in it) or a failure ("Unable to get_open_file_name" or
// "Unable to get_save_file_name" with the common-dialog error code).
bool c_get_open_file_name(char* file, int file_length, const FileDialogArgs& a = {}, int* stat = nullptr);
bool c_get_save_file_name(char* file, int file_length, const FileDialogArgs& a = {}, int* stat = nullptr);
// The record's current flags and filter index (0 before the first dialog).
std::uint32_t file_dialog_flags();
std::uint32_t file_dialog_filter_index();

// The title the hook gives the next chooser (256 characters).
std::string& CommonDialogTitle();
// Sets the dialog's title to CommonDialogTitle() on WM_INITDIALOG;
// always 0.
std::uintptr_t CommonDialogHook(vk::win::HWND dialog, unsigned message, std::uintptr_t w, std::intptr_t l);

// The colour chooser, starting from the last colour chosen (first
// RGB(128,128,128)) with 16 custom colours kept for the run (first the
// greys 0xFFFFFF, 0xEFEFEF ... 0x0F0F0F).  The chosen colour made
// available (c_ensure_color), or -1 for Cancel ("Unable to choose a color"
// with the error code, shown only for a failure when there is no stat).
std::int64_t choose_color(vk::win::HWND window = {}, std::optional<std::string> title = {}, int* stat = nullptr);
std::uint32_t chosen_color_record();  // the record's colour (tests)

// The font chooser, starting from the last font chosen (before the first,
// from first_face at first_points when they are given): colour in and
// out (with it, the effects are offered), angle in degrees for the
// escapement, ups for a printer's fonts at its resolution.  The new font,
// 0 for Cancel.
struct ChooseFontArgs {
  vk::win::HWND window;
  std::uint32_t* colour = nullptr;
  std::optional<float> angle;
  const Ups* ups = nullptr;
  std::optional<std::string> title;
  std::optional<int> flags;
  std::optional<std::string> first_face;
  std::optional<int> first_points;
};
std::uint32_t choose_font(const ChooseFontArgs& a = {}, int* stat = nullptr);

// Every record back to its state before the first dialog (tests).
void reset_common_dialogs();

}  // namespace vk::ts
