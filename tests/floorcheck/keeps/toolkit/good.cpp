#include "toolkit/windows/dialog.hpp"
#include "platform/win/win.hpp"
#include "base/text.hpp"
