// Printing in the lower layer: the printer dialogs' records kept for the
// whole run (printer, orientation, margins), a job's document and pages on
// a drawing context, the page rectangle from the margins, the abort
// procedure and cancelling, and the page data the application reads and
// writes before printing.
//
// A job: low_print_dialog (context ready) -> low_start_print (document and
// first page; the main window disabled) -> next_print_page ... ->
// low_end_print (the main window enabled again).  The cancel flag is the
// caller's: 0 running, 1 cancel asked (the spooling dialog's Cancel), 2
// aborted; after an abort every primitive on the context sets 0x50000.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/win.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::ts {

struct PrintRecords {
  vk::win::PAGESETUPDLG page_setup;
  vk::win::PRINTDLG print_dialog;
  vk::win::HDEVMODE dev_mode;  // shared by both records: printer and orientation
  vk::win::DOCINFO doc_info;
  std::string job_name;        // at most 31 characters
  int abort_init = 0;
  int* abort_flag = &abort_init;  // the current job's cancel flag
  vk::win::HWND cancel_window;
};
PrintRecords& print_records();
// Every record back to its state before the first job (tests).
void reset_printing();

// flags: -1 the default printer without a dialog; otherwise masked with
// 0x1804BF and written back.  True when a printer context is ready.
bool low_print_dialog(Ups& ups, int* flags = nullptr, vk::win::HWND window = {},
                      std::optional<std::string> job_name = {}, std::optional<bool> landscape = {},
                      int* stat = nullptr);
// cancel_flag must live until low_end_print.  True when the document and
// its first page started; otherwise the context is released.
bool low_start_print(Ups& ups, vk::win::HWND cancel_window, int& cancel_flag, int* stat = nullptr);
void next_print_page(Ups& ups, int* stat = nullptr);
void low_end_print(Ups& ups, int* stat = nullptr);
bool page_setup_dialog(int* flags = nullptr, vk::win::HWND window = {}, std::optional<bool> landscape = {},
                       int* stat = nullptr);
int SetPageRect(Ups& ups);
bool InitPrintDevMode(int* stat = nullptr);
void InitPrintDialog();
bool AbortProc(vk::win::HDC dc, int error);
void AbortPrint(const Ups& ups);
void SET_PRINT_MARGINS(Ups& ups, const std::array<int, 4>& margins, bool pixels, int* stat = nullptr);
void BreakPoint();

// The drawing primitives' check of a printing context: a cancelled job
// sets 0x50000 and is aborted.
void check_print_cancel(int* stat, const Ups& ups);
// The printable page as a printing context's drawing area (output fit).
void print_page_area(Ups& ups, vk::win::RECT& area);

// ---- page data ---------------------------------------------------------------------

struct PageData {
  int lines_per_page = 0, max_chars_per_line = 0, avg_chars_per_line = 0;
  int copies = 0, from_page = 0, to_page = 0;
  std::array<int, 2> paper_size{};
  std::array<int, 4> margins{}, min_margins{};  // left, top, right, bottom
  bool landscape = false;
};
void get_page_data(Ups* ups, std::optional<std::uint32_t> font, PageData& out, int* stat = nullptr);
struct SetPageArgs {
  std::optional<int> copies, from_page, to_page;
  std::optional<bool> millimetres;
  std::optional<std::array<int, 2>> paper_size;
  std::optional<std::array<int, 4>> margins, min_margins;
  std::optional<bool> landscape;
};
void set_page_data(Ups* ups, const SetPageArgs& a, int* stat = nullptr);

}  // namespace vk::ts
