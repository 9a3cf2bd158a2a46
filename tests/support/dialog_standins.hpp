// Small stand-ins for the control classes a dialog holds ("Button", "Edit",
// "Static", "ListBox", "msctls_updown32"), registered only where the
// platform has no class of that name: they keep a check state, a text and
// a selection and notify their parent as the real classes do, so that the
// dialog manager and the toolkit's dialogs can be driven by input scripts.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::test {

struct StandinState {
  std::map<std::uint32_t, int> checks;
  std::map<std::uint32_t, std::vector<std::string>> lists;
  std::map<std::uint32_t, int> selections;
  std::map<std::uint32_t, std::pair<int, int>> text_selections;
};
inline StandinState& standins() {
  static StandinState s;
  return s;
}

inline void notify_parent(win::HWND h, int code) {
  win::SendMessageA(win::GetParent(h), win::WM_COMMAND,
                    static_cast<win::WPARAM>((win::GetDlgCtrlID(h) & 0xFFFF) | (code << 16)),
                    static_cast<win::LPARAM>(h.id));
}

inline void register_standin_controls() {
  using namespace win;
  using namespace win::dlgv;
  standins() = StandinState{};
  auto reg = [](const char* name, WNDPROC proc) {
    if (GetClassInfoA(name, nullptr)) return;
    WNDCLASS c;
    c.lpszClassName = name;
    c.lpfnWndProc = std::move(proc);
    RegisterClassA(c);
  };
  reg("Button", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    const DWORD kind = GetWindowStyle(h) & 0xF;
    auto click = [&] {
      if (kind == BS_AUTOCHECKBOX) standins().checks[h.id] = standins().checks[h.id] ? 0 : 1;
      if (kind == BS_AUTORADIOBUTTON) {
        // Checks itself and clears the other radios of its group.
        const HWND p = GetParent(h);
        const std::vector<HWND> kids = child_windows(p);
        auto at = std::find(kids.begin(), kids.end(), h);
        auto first = at;
        while (first != kids.begin() && !(GetWindowStyle(*first) & WS_GROUP)) --first;
        for (auto it = first; it != kids.end(); ++it) {
          if (it != first && (GetWindowStyle(*it) & WS_GROUP)) break;
          if ((GetWindowStyle(*it) & 0xF) == BS_AUTORADIOBUTTON) standins().checks[it->id] = 0;
        }
        standins().checks[h.id] = 1;
      }
      notify_parent(h, BN_CLICKED);
    };
    switch (m) {
      case WM_LBUTTONUP: case BM_CLICK: click(); return 0;
      case WM_CHAR: if (w == ' ') click(); return 0;
      case BM_GETCHECK: return standins().checks[h.id];
      case BM_SETCHECK: standins().checks[h.id] = static_cast<int>(w); return 0;
      case BM_SETSTYLE: SetWindowStyle(h, (GetWindowStyle(h) & ~0xFu) | (static_cast<DWORD>(w) & 0xF)); return 0;
      default: return DefWindowProcA(h, m, w, l);
    }
  });
  reg("Edit", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    switch (m) {
      case WM_CHAR: {
        const char c = static_cast<char>(w & 0xFF);
        std::string t = GetWindowTextA(h);
        if (c == 8) {
          if (!t.empty()) t.pop_back();
        } else if (static_cast<unsigned char>(c) >= 32) {
          t += c;
        } else {
          return 0;
        }
        SetWindowTextA(h, t);
        standins().text_selections[h.id] = {static_cast<int>(t.size()), static_cast<int>(t.size())};
        notify_parent(h, EN_CHANGE);
        return 0;
      }
      case EM_SETSEL: standins().text_selections[h.id] = {static_cast<int>(w), static_cast<int>(l)}; return 0;
      case WM_KILLFOCUS: notify_parent(h, EN_KILLFOCUS); return 0;
      default: return DefWindowProcA(h, m, w, l);
    }
  });
  reg("Static", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return DefWindowProcA(h, m, w, l); });
  auto list_proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    auto& items = standins().lists[h.id];
    auto sel = standins().selections.try_emplace(h.id, -1).first;
    switch (m) {
      case LB_RESETCONTENT: items.clear(); sel->second = -1; return 0;
      case LB_ADDSTRING: items.emplace_back(reinterpret_cast<const char*>(l)); return static_cast<LRESULT>(items.size() - 1);
      case LB_SETCURSEL:
        sel->second = static_cast<int>(w) < static_cast<int>(items.size()) ? static_cast<int>(w) : -1;
        return sel->second;
      case LB_GETCURSEL: return sel->second;
      case LB_GETCOUNT: return static_cast<LRESULT>(items.size());
      case LB_GETTEXTLEN: return w < items.size() ? static_cast<LRESULT>(items[w].size()) : LB_ERR;
      case LB_GETTEXT:
        if (w >= items.size()) return LB_ERR;
        std::memcpy(reinterpret_cast<char*>(l), items[w].c_str(), items[w].size() + 1);
        return static_cast<LRESULT>(items[w].size());
      case LB_GETSEL: return static_cast<int>(w) == sel->second ? 1 : 0;
      case LB_SETITEMDATA: return 0;
      case WM_KEYDOWN:
        if (w == VK_DOWN && sel->second + 1 < static_cast<int>(items.size())) { ++sel->second; notify_parent(h, LBN_SELCHANGE); }
        if (w == VK_UP && sel->second > 0) { --sel->second; notify_parent(h, LBN_SELCHANGE); }
        return 0;
      default: return DefWindowProcA(h, m, w, l);
    }
  };
  reg("ListBox", list_proc);
  reg("ComboBox", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    auto& items = standins().lists[h.id];
    auto sel = standins().selections.try_emplace(h.id, -1).first;
    switch (m) {
      case CB_RESETCONTENT: items.clear(); sel->second = -1; return 0;
      case CB_ADDSTRING: items.emplace_back(reinterpret_cast<const char*>(l)); return static_cast<LRESULT>(items.size() - 1);
      case CB_SETCURSEL:
        sel->second = static_cast<int>(w) < static_cast<int>(items.size()) ? static_cast<int>(w) : -1;
        SetWindowTextA(h, sel->second >= 0 ? items[static_cast<std::size_t>(sel->second)] : std::string());
        return sel->second;
      case CB_GETCURSEL: return sel->second;
      case CB_SELECTSTRING: {
        const std::string want = reinterpret_cast<const char*>(l);
        for (std::size_t i = 0; i < items.size(); ++i)
          if (items[i].rfind(want, 0) == 0) {
            sel->second = static_cast<int>(i);
            SetWindowTextA(h, items[i]);
            return sel->second;
          }
        return LB_ERR;
      }
      default: return DefWindowProcA(h, m, w, l);
    }
  });
  reg("msctls_updown32", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Up arrow or a click in the upper half: +1; down arrow or the lower half: -1.
    RECT r;
    GetClientRect(h, r);
    const bool key = m == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN);
    if (key || m == WM_LBUTTONUP) {
      NMUPDOWN n;
      n.hdr.hwndFrom = h;
      n.hdr.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID(h));
      n.hdr.code = UDN_DELTAPOS;
      n.iDelta = key ? (w == VK_UP ? 1 : -1) : (GET_Y_LPARAM(l) < r.bottom / 2 ? 1 : -1);
      SendMessageA(GetParent(h), WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  });
}

}  // namespace vk::test
