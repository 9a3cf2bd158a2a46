// System services of the platform: file handles and serial ports (over
// open(2) and termios), directories, file times, file listings by
// wildcard, the clipboard, starting programs, the environment and an empty
// registry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win {

constexpr DWORD ERROR_NO_MORE_FILES = 18, ERROR_NOT_READY = 21, ERROR_GEN_FAILURE = 31, ERROR_DIRECTORY = 267,
                ERROR_DIR_NOT_EMPTY = 145, ERROR_BAD_PATHNAME = 161, ERROR_CANTREAD = 1012,
                ERROR_CLIPBOARD_NOT_OPEN = 1418;

// ---- file handles ---------------------------------------------------------------------

using HANDLE = Handle<struct FileTag>;
constexpr DWORD GENERIC_READ = 0x80000000, GENERIC_WRITE = 0x40000000;
constexpr DWORD CREATE_NEW = 1, CREATE_ALWAYS = 2, OPEN_EXISTING = 3, OPEN_ALWAYS = 4, TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1, FILE_ATTRIBUTE_HIDDEN = 0x2, FILE_ATTRIBUTE_DIRECTORY = 0x10,
                FILE_ATTRIBUTE_ARCHIVE = 0x20, FILE_ATTRIBUTE_NORMAL = 0x80;
// The name is a host path.  The handle is closed on exec (no child
// inherits it); a terminal is opened without becoming the controlling one.
HANDLE CreateFileA(const std::string& name, DWORD access, DWORD share, DWORD creation, DWORD attributes);
// A terminal honours the handle's time-outs; a file reads what there is.
bool ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* read);
bool WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written);
bool CloseHandle(HANDLE file);

// ---- serial ports -------------------------------------------------------------------------

constexpr std::uint8_t NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4;
constexpr std::uint8_t ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;
// What termios can hold of the port's state.
struct DCB {
  DWORD BaudRate = 0;
  std::uint8_t ByteSize = 8, Parity = NOPARITY, StopBits = ONESTOPBIT;
};
// Milliseconds: between two bytes, per byte and constant of a read, per
// byte and constant of a write.  Interval MAXDWORD with both read totals 0
// returns at once with what has come.
struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout = 0, ReadTotalTimeoutMultiplier = 0, ReadTotalTimeoutConstant = 0,
        WriteTotalTimeoutMultiplier = 0, WriteTotalTimeoutConstant = 0;
};
constexpr DWORD MAXDWORD = 0xFFFFFFFF;
bool GetCommState(HANDLE port, DCB& dcb);
bool SetCommState(HANDLE port, const DCB& dcb);
bool GetCommTimeouts(HANDLE port, COMMTIMEOUTS& timeouts);
bool SetCommTimeouts(HANDLE port, const COMMTIMEOUTS& timeouts);
constexpr DWORD SETXOFF = 1, SETXON = 2, SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6, SETBREAK = 8,
                CLRBREAK = 9;
bool EscapeCommFunction(HANDLE port, DWORD function);
constexpr DWORD MS_CTS_ON = 0x10, MS_DSR_ON = 0x20, MS_RING_ON = 0x40, MS_RLSD_ON = 0x80;
bool GetCommModemStatus(HANDLE port, DWORD& status);

// ---- directories, files, times ---------------------------------------------------------------

bool CreateDirectoryA(const std::string& path);
bool RemoveDirectoryA(const std::string& path);

// A moment: seconds since 1970 (UTC) and nanoseconds.
struct FileTime {
  std::int64_t seconds = 0;
  long nanoseconds = 0;
};
// Creation is the birth time where the file system keeps it, else the
// time of the last change of its status.
bool GetFileTimes(const std::string& path, FileTime* creation, FileTime* access, FileTime* write);
// A creation time cannot be set here and is left alone.
bool SetFileTimes(const std::string& path, const FileTime* access, const FileTime* write);

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  FileTime ftCreationTime, ftLastAccessTime, ftLastWriteTime;
  std::uint64_t nFileSize = 0;
  std::string cFileName;           // the name as it is
  std::string cAlternateFileName;  // no short names here: always empty
};
// The Windows wildcard rules, matched without regard to case: * any run of
// characters, ? one character (or none at the end of the name or before
// its dot), "*.*" every name, a pattern ending in "." names without a dot.
bool wildcard_match(std::string_view pattern, std::string_view name);
// Every entry of the pattern's directory that matches its last component
// ("." and ".." excluded), in name order.  Empty with ERROR_FILE_NOT_FOUND
// when none does, ERROR_PATH_NOT_FOUND when the directory cannot be read.
std::vector<WIN32_FIND_DATA> find_files(const std::string& pattern);

// A new file of its own in the temporary directory (TMPDIR, else /tmp),
// made exclusively and readable by its owner only: "" on failure.
std::string make_temp_file(std::string_view prefix);
std::string GetTempPathA();
// The user's home directory.
std::string home_directory();
// The running program's full path.
std::string GetModuleFileNameA();

// ---- the clipboard ---------------------------------------------------------------------------

constexpr UINT CF_TEXT = 1, CF_DIB = 8;
bool OpenClipboard(HWND owner);
bool EmptyClipboard();
bool CloseClipboard();
// Needs the clipboard open.  The data are copied.
bool SetClipboardData(UINT format, std::string_view data);
std::optional<std::string> GetClipboardData(UINT format);
bool IsClipboardFormatAvailable(UINT format);

// ---- programs -----------------------------------------------------------------------------------

// A command line split as the Windows C runtime splits it: blanks and tabs
// separate arguments, double quotes group (a quote inside them is written
// \" or ""), 2n backslashes before a quote are n backslashes, and no other
// character means anything (";", "&", "$(...)" are plain).  The program's
// name (the first argument) takes quotes only.
std::vector<std::string> CommandLineToArgv(std::string_view command_line);
// Starts the command line's program (a name without a slash is searched on
// PATH) with the other arguments, never through a shell, inheriting no
// handle.  With wait the call returns when the program has ended (its exit
// code in *exit_code); without it the child is reaped when it ends.
bool CreateProcessA(std::string_view command_line, bool wait, int* exit_code = nullptr);

// ---- the registry: empty ----------------------------------------------------------------------

using HKEY = std::uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000, HKEY_CURRENT_USER = 0x80000001, HKEY_LOCAL_MACHINE = 0x80000002;
// Every key is "not found" (ERROR_FILE_NOT_FOUND): nothing is stored.
long RegOpenKeyExA(HKEY key, std::string_view subkey, HKEY* out);
long RegQueryValueExA(HKEY key, std::string_view value, DWORD* type, std::string* data);
long RegCloseKey(HKEY key);

}  // namespace vk::win

namespace vk::win {

// ---- help viewers ---------------------------------------------------------------------------

// There are no WinHelp or HTML Help viewers here.  A request that shows a
// help file named .htm or .html opens it with the desktop's opener
// (xdg-open on PATH, started with an argument vector); every other request
// (a .hlp or .chm file, help on help, positions, quit) is refused: false,
// or 0.  Each call is written to the call log: "WinHelp \"file\" command",
// "HtmlHelp \"file\" command".
constexpr UINT HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_CONTENTS = 3, HELP_HELPONHELP = 4, HELP_SETCONTENTS = 5,
               HELP_CONTEXTPOPUP = 8, HELP_FORCEFILE = 9, HELP_FINDER = 11, HELP_KEY = 0x101,
               HELP_COMMAND = 0x102, HELP_PARTIALKEY = 0x105, HELP_MULTIKEY = 0x201, HELP_SETWINPOS = 0x203;
constexpr UINT HH_DISPLAY_TOPIC = 0, HH_HELP_FINDER = 1, HH_DISPLAY_TOC = 2, HH_DISPLAY_INDEX = 3,
               HH_DISPLAY_SEARCH = 4, HH_HELP_CONTEXT = 0xF, HH_CLOSE_ALL = 0x12;
bool WinHelpA(HWND window, std::string_view file, UINT command, std::uintptr_t data);
std::intptr_t HtmlHelpA(HWND window, std::string_view file, UINT command, std::uintptr_t data);
// Opens a host file with the desktop's opener; false when there is none.
bool open_with_desktop(const std::string& file);

}  // namespace vk::win
