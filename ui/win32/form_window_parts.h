// What the files of FormWindow share: the id ranges of its controls and menu items, the classes
// of its own child windows, the DPI of a window.
#pragma once

#include <windows.h>

#include "ui/stats_sheet_switch.h"

namespace trevallo::ui::win32 {

inline constexpr int kFirstControlId = 100;
inline constexpr int kFirstMenuItemId = 1000;
inline constexpr int kStatsSheetMenuItemId = 2000; // beyond the form's items
inline constexpr const wchar_t *kFrameClass = L"TrevalloFrame";
inline constexpr const wchar_t *kPictureClass = L"TrevalloPicture";

// The DPI of the monitor that shows `hwnd`: GetDpiForWindow where the system has it, else the
// screen's.
int WindowDpi(HWND hwnd);

} // namespace trevallo::ui::win32
