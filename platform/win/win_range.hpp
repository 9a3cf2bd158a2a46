// The range controls: the trackbar "msctls_trackbar32" (a thumb along a
// channel with its ticks, moved by keys and mouse), the progress bar
// "msctls_progress32" (a bar of blocks filled to its position), and the
// messages the "ScrollBar" control answers besides its mouse tracking
// (SBM_*, the keyboard, the focus).  All three are drawn by us and
// registered with the other controls when the platform starts.
//
// A trackbar tells its parent every move with WM_HSCROLL (WM_VSCROLL with
// TBS_VERT): TB_LINEUP .. TB_BOTTOM for keys and clicks in the channel,
// TB_THUMBTRACK while the thumb is dragged and TB_THUMBPOSITION where it
// is let go (both with the position in the high word), TB_ENDTRACK when
// the key or the button is released; lParam is the trackbar.  A focused
// scroll-bar control turns the arrows, Prior, Next, Home and End into
// SB_LINEUP .. SB_BOTTOM to its parent and SB_ENDSCROLL at the release.
// The progress bar takes no input.
#pragma once

#include "platform/win/win.hpp"

namespace vk::win {

inline constexpr const char* TRACKBAR_CLASS = "msctls_trackbar32";
inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";

// ---- the trackbar ----------------------------------------------------------

constexpr DWORD TBS_AUTOTICKS = 0x1, TBS_VERT = 0x2, TBS_HORZ = 0x0, TBS_TOP = 0x4, TBS_BOTTOM = 0x0,
                TBS_LEFT = 0x4, TBS_RIGHT = 0x0, TBS_BOTH = 0x8, TBS_NOTICKS = 0x10,
                TBS_ENABLESELRANGE = 0x20, TBS_NOTHUMB = 0x80;
constexpr UINT TBM_GETPOS = WM_USER, TBM_GETRANGEMIN = WM_USER + 1, TBM_GETRANGEMAX = WM_USER + 2,
               TBM_SETPOS = WM_USER + 5, TBM_SETRANGE = WM_USER + 6, TBM_SETRANGEMIN = WM_USER + 7,
               TBM_SETRANGEMAX = WM_USER + 8, TBM_SETSEL = WM_USER + 10, TBM_SETSELSTART = WM_USER + 11,
               TBM_SETSELEND = WM_USER + 12, TBM_GETNUMTICS = WM_USER + 16, TBM_GETSELSTART = WM_USER + 17,
               TBM_GETSELEND = WM_USER + 18, TBM_CLEARSEL = WM_USER + 19, TBM_SETTICFREQ = WM_USER + 20,
               TBM_SETPAGESIZE = WM_USER + 21, TBM_GETPAGESIZE = WM_USER + 22, TBM_SETLINESIZE = WM_USER + 23,
               TBM_GETLINESIZE = WM_USER + 24, TBM_GETTHUMBRECT = WM_USER + 25,
               TBM_GETCHANNELRECT = WM_USER + 26;
// The trackbar's request codes (the low word of its WM_HSCROLL/WM_VSCROLL).
constexpr int TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
              TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;

// ---- the progress bar ------------------------------------------------------

constexpr DWORD PBS_SMOOTH = 0x1, PBS_VERTICAL = 0x4;
constexpr UINT PBM_SETRANGE = WM_USER + 1, PBM_SETPOS = WM_USER + 2, PBM_DELTAPOS = WM_USER + 3,
               PBM_SETSTEP = WM_USER + 4, PBM_STEPIT = WM_USER + 5, PBM_SETRANGE32 = WM_USER + 6,
               PBM_GETRANGE = WM_USER + 7, PBM_GETPOS = WM_USER + 8, PBM_SETBARCOLOR = WM_USER + 9,
               PBM_SETBKCOLOR = 0x2001;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
struct PBRANGE {
  int iLow = 0, iHigh = 0;
};

// ---- the scroll-bar control's messages ---------------------------------------

constexpr UINT SBM_SETPOS = 0x00E0, SBM_GETPOS = 0x00E1, SBM_SETRANGE = 0x00E2, SBM_GETRANGE = 0x00E3,
               SBM_ENABLE_ARROWS = 0x00E4, SBM_SETRANGEREDRAW = 0x00E6, SBM_SETSCROLLINFO = 0x00E9,
               SBM_GETSCROLLINFO = 0x00EA;

}  // namespace vk::win
