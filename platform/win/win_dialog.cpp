// The dialog manager: templates read, dialogs made and run, the keyboard
// of a dialog.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/win/win_internal.hpp"

namespace vk::win {

using namespace dlgv;

namespace {

constexpr const char* kDialogClass = "#32770";

struct DialogState {
  DLGPROC proc;
  bool modal = false, ended = false;
  LRESULT result = 0;
  int def_id = 0;
  HFONT font;
  bool owns_font = false;
  SIZE base{8, 16};
  HWND saved_focus;
  // The template's controls in order, with the window made of each.
  std::vector<std::pair<DialogItemTemplate, HWND>> controls;
};

std::map<std::uint32_t, DialogState>& dialogs() {
  static std::map<std::uint32_t, DialogState> d;
  return d;
}

DialogState* state(HWND h) {
  auto it = dialogs().find(h.id);
  return it == dialogs().end() || !IsWindow(h) ? nullptr : &it->second;
}

int mul_div(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
  return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ---- the dialog's records ----------------------------------------------------------------

bool is_child(HWND h) { return (GetWindowStyle(h) & WS_CHILD) != 0; }

// Whether h is the dialog or a window inside it.
bool within(HWND dialog, HWND h) {
  for (int depth = 0; h && depth < 64; ++depth) {
    if (h == dialog) return true;
    if (!is_child(h)) return false;
    h = GetParent(h);
  }
  return false;
}

bool usable(HWND c) {
  const DWORD s = GetWindowStyle(c);
  return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// What a control wants of the keyboard: its own answer, with what its
// class always wants.
LRESULT dlg_code(HWND c, const MSG* msg) {
  if (!c) return 0;
  LRESULT code = SendMessageA(c, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
  const std::string cls = lower(detail::window(c) ? detail::window(c)->class_name : std::string());
  const DWORD style = GetWindowStyle(c);
  if (cls == "button") {
    switch (style & 0xF) {
      case BS_PUSHBUTTON: code |= DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON; break;
      case BS_DEFPUSHBUTTON: code |= DLGC_BUTTON | DLGC_DEFPUSHBUTTON; break;
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: code |= DLGC_BUTTON | DLGC_RADIOBUTTON; break;
      case BS_GROUPBOX: code |= DLGC_STATIC; break;
      default: code |= DLGC_BUTTON; break;
    }
  } else if (cls == "edit") {
    code |= DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  } else if (cls == "static") {
    code |= DLGC_STATIC;
  } else if (cls == "listbox" || cls == "combobox") {
    code |= DLGC_WANTARROWS | DLGC_WANTCHARS;
  } else if (cls == "msctls_updown32") {
    code |= DLGC_WANTARROWS;
  }
  return code;
}

bool is_push_button(HWND c) { return (dlg_code(c, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void focus_control(HWND dialog, HWND c) {
  if (!c) return;
  SetFocus(c);
  if (GetFocus() == c && (dlg_code(c, nullptr) & DLGC_HASSETSEL)) SendMessageA(c, EM_SETSEL, 0, -1);
  if (DialogState* s = state(dialog)) s->saved_focus = c;
}

void press(HWND dialog, int id) {
  const HWND c = GetDlgItem(dialog, id);
  if (c && !IsWindowEnabled(c)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(c.id));
}

// The control whose caption marks the letter with '&'.
HWND mnemonic_control(HWND dialog, char letter) {
  const char want = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (HWND c : child_windows(dialog)) {
    if (!usable(c)) continue;
    const std::string t = GetWindowTextA(c);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      if (t[i] != '&') continue;
      if (t[i + 1] == '&') { ++i; continue; }
      if (std::tolower(static_cast<unsigned char>(t[i + 1])) == want) return c;
      break;
    }
  }
  return {};
}

bool do_mnemonic(HWND dialog, char letter) {
  HWND c = mnemonic_control(dialog, letter);
  if (!c) return false;
  LRESULT code = dlg_code(c, nullptr);
  if (code & DLGC_STATIC) {
    // A label hands the focus to the control after it.
    const std::vector<HWND> kids = child_windows(dialog);
    auto it = std::find(kids.begin(), kids.end(), c);
    HWND next;
    for (++it; it != kids.end(); ++it)
      if (usable(*it) && !(dlg_code(*it, nullptr) & DLGC_STATIC)) { next = *it; break; }
    focus_control(dialog, next);
    return true;
  }
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    press(dialog, GetDlgCtrlID(c));
    return true;
  }
  focus_control(dialog, c);
  if (code & DLGC_BUTTON) SendMessageA(c, BM_CLICK, 0, 0);
  return true;
}

LRESULT dialog_class_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  DialogState* s = state(h);
  if (s != nullptr && s->proc) {
    const DLGPROC proc = s->proc;  // a copy: the procedure may end the dialog
    const LRESULT r = proc(h, msg, w, l);
    if (r != 0) return r;
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return 0;
  }
  if (msg == WM_NCDESTROY) {
    auto it = dialogs().find(h.id);
    if (it != dialogs().end()) {
      if (it->second.owns_font) DeleteObject(it->second.font);
      dialogs().erase(it);
    }
    return 0;
  }
  return DefDlgProcA(h, msg, w, l);
}

void ensure_class() {
  if (GetClassInfoA(kDialogClass, nullptr)) return;
  WNDCLASS c;
  c.lpszClassName = kDialogClass;
  c.lpfnWndProc = dialog_class_proc;
  c.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  RegisterClassA(c);
}

HWND make_dialog(const std::uint8_t* bytes, std::size_t size, HWND owner, DLGPROC proc, LPARAM init, bool modal) {
  DialogTemplate t;
  if (bytes == nullptr || !read_dialog_template(bytes, size, t)) { SetLastError(ERROR_INVALID_PARAMETER); return {}; }
  if (owner && !IsWindow(owner)) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return {}; }
  ensure_class();
  DialogState st;
  st.proc = std::move(proc);
  st.modal = modal;
  if (t.has_font) {
    LOGFONT lf;
    lf.lfHeight = -mul_div(t.point_size, 96, 72);
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic;
    lf.lfFaceName = t.face;
    st.font = CreateFontIndirectA(lf);
    st.owns_font = bool(st.font);
  }
  if (!st.font) st.font = GetStockObject(SYSTEM_FONT);
  {
    HDC dc = GetDC({});
    const HGDIOBJ old = SelectObject(dc, st.font);
    TEXTMETRIC tm;
    if (GetTextMetricsA(dc, tm) && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) st.base = SIZE{tm.tmAveCharWidth, tm.tmHeight};
    SelectObject(dc, old);
    ReleaseDC({}, dc);
  }
  const auto px = [&](int v) { return mul_div(v, st.base.cx, 4); };
  const auto py = [&](int v) { return mul_div(v, st.base.cy, 8); };
  POINT at{px(t.x), py(t.y)};
  const int width = px(t.cx), height = py(t.cy);
  if (t.style & WS_CHILD) {
    // inside the owner's client area as it stands
  } else if (t.style & DS_CENTER) {
    const SIZE screen = screen_size();
    at = POINT{(screen.cx - width) / 2, (screen.cy - height) / 2};
  } else if (owner) {
    ClientToScreen(owner, at);
  }
  if (!(t.style & WS_CHILD)) {
    // Every control within reach: a dialog that would run off the screen
    // stands at its edge (at the left or top one when it is the larger).
    const SIZE screen = screen_size();
    at.x = std::max(0, std::min(static_cast<int>(at.x), static_cast<int>(screen.cx) - width));
    at.y = std::max(0, std::min(static_cast<int>(at.y), static_cast<int>(screen.cy) - height));
  }
  const HWND h = CreateWindowExA(t.ex_style, kDialogClass, t.title, t.style & ~WS_VISIBLE, at.x, at.y, width, height,
                                 owner, {});
  if (!h) {
    if (st.owns_font) DeleteObject(st.font);
    return {};
  }
  dialogs()[h.id] = st;
  for (const DialogItemTemplate& item : t.items) {
    const std::string cls = item.class_atom ? dialog_class_name(item.class_atom) : item.class_name;
    const HWND c = CreateWindowExA(item.ex_style, cls, item.title, item.style | WS_CHILD, px(item.x), py(item.y),
                                   px(item.cx), py(item.cy), h, {}, static_cast<int>(item.id));
    if (!c) {
      DestroyWindow(h);
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return {};
    }
    SendMessageA(c, WM_SETFONT, static_cast<WPARAM>(st.font.id), 0);
    if (DialogState* s = state(h)) s->controls.emplace_back(item, c);
    if (DialogState* s = state(h); s && s->def_id == 0 && lower(cls) == "button" &&
                                   (item.style & 0xF) == BS_DEFPUSHBUTTON)
      s->def_id = static_cast<int>(item.id);
  }
  const HWND first = GetNextDlgTabItem(h, {}, false);
  DialogState* s = state(h);
  const DLGPROC p = s->proc;
  const LRESULT wants_focus = p ? p(h, WM_INITDIALOG, static_cast<WPARAM>(first.id), init) : 1;
  if (!IsWindow(h)) return {};
  if (wants_focus && first) focus_control(h, first);
  if ((t.style & WS_VISIBLE) && !(state(h) && state(h)->ended)) ShowWindow(h, SW_SHOW);
  SetLastError(0);
  return h;
}

}  // namespace

namespace detail {
void reset_dialogs() { dialogs().clear(); }

namespace {
// The kind of control a template entry makes, by class and style.
const char* control_class(const DialogItemTemplate& item) {
  const std::string cls = lower(item.class_atom ? dialog_class_name(item.class_atom) : item.class_name);
  if (cls == "button") {
    switch (item.style & BS_TYPEMASK) {
      case 0x0: case 0x1: return "button";
      case 0x2: case 0x3: case 0x5: case 0x6: return "check";
      case 0x4: case 0x9: return "radio";
      case 0x7: return "group";
      default: return "other";
    }
  }
  if (cls == "edit") return "edit";
  if (cls == "static") return (item.style & 0x1F) >= SS_BLACKRECT && (item.style & 0x1F) <= 0x9 ? "frame" : "static";
  if (cls == "listbox") return "list";
  if (cls == "combobox") return "combo";
  return "other";
}
}  // namespace

bool dialog_controls(HWND dialog, std::string& out) {
  const DialogState* s = state(dialog);
  if (s == nullptr) return false;
  for (const auto& [item, control] : s->controls) {
    const char* cls = control_class(item);
    const bool box = std::string_view(cls) == "check" || std::string_view(cls) == "radio";
    const LRESULT check = box && IsWindow(control) ? SendMessageA(control, BM_GETCHECK, 0, 0) : 0;
    out += "control id=" + std::to_string(static_cast<int>(item.id)) + " class=" + cls + " x=" + std::to_string(item.x) +
           " y=" + std::to_string(item.y) + " w=" + std::to_string(item.cx) + " h=" + std::to_string(item.cy) +
           " text=" + quoted(IsWindow(control) ? GetWindowTextA(control) : item.title) +
           " state=" + std::to_string(check) + "\n";
  }
  return true;
}
}  // namespace detail

std::string dialog_class_name(ATOM atom) {
  switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "";
  }
}

LRESULT DialogBoxIndirectParamA(const std::uint8_t* bytes, std::size_t size, HWND owner, DLGPROC proc, LPARAM init) {
  const HWND was_active = GetActiveWindow();
  const bool owner_enabled = owner && IsWindowEnabled(owner);
  // The owner takes no input while the dialog runs.
  if (owner_enabled) EnableWindow(owner, false);
  const HWND dlg = make_dialog(bytes, size, owner, std::move(proc), init, true);
  if (!dlg) {
    if (owner_enabled) EnableWindow(owner, true);
    return -1;
  }
  DialogState* s = state(dlg);
  if (s && !s->ended) ShowWindow(dlg, SW_SHOW);
  LRESULT result = 0;
  MSG m;
  for (;;) {
    s = state(dlg);
    if (s == nullptr) break;
    if (s->ended) { result = s->result; break; }
    if (!GetMessageA(m)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // left for the outer loop
      break;
    }
    // The application's accelerators are not translated here.
    if (!IsDialogMessageA(dlg, m)) {
      TranslateMessage(m);
      DispatchMessageA(m);
    }
  }
  if (owner_enabled) EnableWindow(owner, true);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  if (was_active && IsWindow(was_active)) SetActiveWindow(was_active);
  return result;
}

HWND CreateDialogIndirectParamA(const std::uint8_t* bytes, std::size_t size, HWND owner, DLGPROC proc, LPARAM init) {
  return make_dialog(bytes, size, owner, std::move(proc), init, false);
}

bool EndDialog(HWND dialog, LRESULT result) {
  DialogState* s = state(dialog);
  if (s == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  s->ended = true;
  s->result = result;
  if (!s->modal) ShowWindow(dialog, SW_HIDE);
  return true;
}

bool is_dialog(HWND window) { return state(window) != nullptr; }

LRESULT DefDlgProcA(HWND h, UINT msg, WPARAM w, LPARAM l) {
  DialogState* s = state(h);
  switch (msg) {
    case WM_CLOSE: {
      // The close box is Cancel.
      const HWND c = GetDlgItem(h, IDCANCEL);
      if (!c || IsWindowEnabled(c)) SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(c.id));
      return 0;
    }
    case DM_GETDEFID:
      if (s && s->def_id != 0) return MAKELRESULT(s->def_id, DC_HASDEFID);
      return 0;
    case DM_SETDEFID: {
      if (s == nullptr) return 0;
      const int old = s->def_id;
      s->def_id = static_cast<int>(w & 0xFFFF);
      if (old != s->def_id) {
        if (HWND o = GetDlgItem(h, old); o && is_push_button(o)) SendMessageA(o, BM_SETSTYLE, BS_PUSHBUTTON, 1);
        if (HWND n = GetDlgItem(h, s->def_id); n && is_push_button(n)) SendMessageA(n, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
      }
      return 1;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      if (l & 0xFFFF) target = HWND{static_cast<std::uint32_t>(w)};
      else target = GetNextDlgTabItem(h, within(h, GetFocus()) ? GetFocus() : HWND{}, w != 0);
      if (target && within(h, target)) focus_control(h, target);
      return 0;
    }
    case WM_SETFOCUS: {
      HWND target = s && IsWindow(s->saved_focus) && within(h, s->saved_focus) ? s->saved_focus : GetNextDlgTabItem(h, {}, false);
      if (target) focus_control(h, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (w == 0 && s && within(h, GetFocus()) && GetFocus() != h) s->saved_focus = GetFocus();
      return 0;
    case WM_ERASEBKGND: {
      HBRUSH b{static_cast<std::uint32_t>(SendMessageA(h, WM_CTLCOLORDLG, w, static_cast<LPARAM>(h.id)))};
      if (!b) b = GetClassBackground(h);
      if (!b) return 0;
      RECT r;
      GetClientRect(h, r);
      FillRect(HDC{static_cast<std::uint32_t>(w)}, r, b);
      return 1;
    }
    case WM_CTLCOLORDLG:
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

bool IsDialogMessageA(HWND dialog, MSG& msg) {
  if (!IsWindow(dialog) || !within(dialog, msg.hwnd)) return false;
  const HWND focus = within(dialog, GetFocus()) ? GetFocus() : HWND{};
  const HWND target = focus ? focus : msg.hwnd;
  auto dispatch = [&] {
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return true;
  };
  // Input to a disabled dialog goes nowhere, as the platform's dispatch
  // would have it.
  const bool key = msg.message == WM_KEYDOWN || msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (key && !IsWindowEnabled(dialog)) return dispatch();
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  switch (msg.message) {
    case WM_KEYDOWN: {
      if (msg.wParam == VK_MENU || msg.wParam == VK_SHIFT || msg.wParam == VK_CONTROL) return dispatch();
      if (alt) {
        // Alt and a letter: a mnemonic wherever the focus is.
        if (std::isalnum(static_cast<int>(msg.wParam & 0xFF))) do_mnemonic(dialog, static_cast<char>(msg.wParam));
        return true;
      }
      const LRESULT code = dlg_code(target, &msg);
      if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return dispatch();
      switch (static_cast<int>(msg.wParam)) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) return dispatch();
          const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
          focus_control(dialog, GetNextDlgTabItem(dialog, focus, back));
          return true;
        }
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
          if (code & DLGC_WANTARROWS) return dispatch();
          const bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
          const HWND next = GetNextDlgGroupItem(dialog, focus, back);
          if (next && next != focus) {
            focus_control(dialog, next);
            if (dlg_code(next, nullptr) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
          }
          return true;
        }
        case VK_RETURN: {
          int id = IDOK;
          if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            id = GetDlgCtrlID(focus);
          } else {
            const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
            if (HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID) id = LOWORD(static_cast<std::uintptr_t>(def));
          }
          press(dialog, id);
          return true;
        }
        case VK_ESCAPE:
          press(dialog, IDCANCEL);
          return true;
        default:
          return dispatch();
      }
    }
    case WM_CHAR: {
      const char c = static_cast<char>(msg.wParam & 0xFF);
      const LRESULT code = dlg_code(target, &msg);
      if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return dispatch();
      // Tab, Return and Escape were handled as keys.
      if (c == '\t') return (code & DLGC_WANTTAB) ? dispatch() : true;
      if (c == '\r' || c == 27) return true;
      if (code & DLGC_WANTCHARS) return dispatch();
      if (std::isalnum(static_cast<unsigned char>(c)) && do_mnemonic(dialog, c)) return true;
      return dispatch();
    }
    case WM_SYSCHAR:
      do_mnemonic(dialog, static_cast<char>(msg.wParam & 0xFF));
      return true;
    default:
      return dispatch();
  }
}

bool SetDlgItemTextA(HWND dialog, int id, std::string_view text) {
  const HWND c = GetDlgItem(dialog, id);
  if (!c) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  return SetWindowTextA(c, text);
}

std::string GetDlgItemTextA(HWND dialog, int id) { return GetWindowTextA(GetDlgItem(dialog, id)); }

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM w, LPARAM l) {
  const HWND c = GetDlgItem(dialog, id);
  if (!c) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
  return SendMessageA(c, message, w, l);
}

bool CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND c = GetDlgItem(dialog, id);
  if (!c) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  SendMessageA(c, BM_SETCHECK, check, 0);
  return true;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous) {
  std::vector<HWND> kids = child_windows(dialog);
  if (previous) std::reverse(kids.begin(), kids.end());
  const auto stop = [](HWND c) { return usable(c) && (GetWindowStyle(c) & WS_TABSTOP); };
  auto at = std::find(kids.begin(), kids.end(), control);
  if (at == kids.end()) {
    auto it = std::find_if(kids.begin(), kids.end(), stop);
    return it == kids.end() ? control : *it;
  }
  const std::size_t n = kids.size(), start = static_cast<std::size_t>(at - kids.begin());
  for (std::size_t k = 1; k <= n; ++k) {
    const HWND c = kids[(start + k) % n];
    if (stop(c)) return c;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous) {
  const std::vector<HWND> kids = child_windows(dialog);
  auto at = std::find(kids.begin(), kids.end(), control);
  if (at == kids.end()) return GetNextDlgTabItem(dialog, {}, previous);
  // The group: from the WS_GROUP control at or before it to the one before
  // the next WS_GROUP control.
  std::size_t first = static_cast<std::size_t>(at - kids.begin());
  while (first > 0 && !(GetWindowStyle(kids[first]) & WS_GROUP)) --first;
  std::size_t end = static_cast<std::size_t>(at - kids.begin()) + 1;
  while (end < kids.size() && !(GetWindowStyle(kids[end]) & WS_GROUP)) ++end;
  const std::size_t n = end - first, pos = static_cast<std::size_t>(at - kids.begin()) - first;
  for (std::size_t k = 1; k < n; ++k) {
    const std::size_t i = previous ? (pos + n - k) % n : (pos + k) % n;
    if (usable(kids[first + i])) return kids[first + i];
  }
  return control;
}

SIZE dialog_base_units(HWND dialog) {
  DialogState* s = state(dialog);
  return s ? s->base : SIZE{8, 16};
}

bool MapDialogRect(HWND dialog, RECT& r) {
  DialogState* s = state(dialog);
  if (s == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  r = RECT{mul_div(r.left, s->base.cx, 4), mul_div(r.top, s->base.cy, 8), mul_div(r.right, s->base.cx, 4),
           mul_div(r.bottom, s->base.cy, 8)};
  return true;
}

}  // namespace vk::win
