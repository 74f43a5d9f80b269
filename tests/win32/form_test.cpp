// The window as the form table describes it: its defaults after start, the geometry of every
// control at 96 and 144 DPI, the stacking and focus orders, the colours, the menus, and the
// program file's resources.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/form_description.h"
#include "ui/win32/wide_text.h"
#include "window_fixture.h"

namespace trevallo::ui::win32::testing {
namespace {

class FormTest : public WindowTest {};

TEST_F(FormTest, DefaultsAfterStart) {
  Open();
  wchar_t caption[256] = {};
  GetWindowTextW(window_->hwnd(), caption, 256);
  EXPECT_EQ(Utf8(caption), "Trevallo1.0_Quenmar");
  EXPECT_EQ(Text(kTitlePatternField),
            "图6-##nn##   混凝土坝护坦##cedian##测点扬压力人工测值变化过程线");
  EXPECT_EQ(Text(kStartNumberField), "1");
  EXPECT_EQ(Text(kStartDateField), "2000-1-1");
  EXPECT_EQ(Text(kEndDateField), "2008-12-31");
  EXPECT_EQ(Text(kIntervalField), "1");
  EXPECT_EQ(Text(kXAxisTitleCombo), "日期");
  EXPECT_TRUE(ComboItems(kXAxisTitleCombo).empty());
  EXPECT_EQ(Text(kIntervalUnitCombo), "年");
  EXPECT_EQ(ComboItems(kIntervalUnitCombo), std::vector<std::string>({"年", "月", "日"}));
  EXPECT_EQ(SendMessageW(Control(kIntervalUnitCombo), CB_GETCURSEL, 0, 0), CB_ERR)
      << "nothing selected";
  EXPECT_EQ(Text(kYAxisTitleCombo), "扬压力(m)");
  EXPECT_EQ(ComboItems(kYAxisTitleCombo),
            std::vector<std::string>({"扬压力(m)", "水平位移(m)", "垂直位移(m)"}));
  EXPECT_EQ(Text("Label2"), "如nn为5，则:图6-5   混凝土坝护坦EX1测点扬压力人工测值变化过程线");
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(Focused(), "Command1");
  EXPECT_TRUE(window_->commands().sources().paths.template_path.empty());
  EXPECT_TRUE(window_->commands().sources().paths.data_workbook_path.empty());
  EXPECT_TRUE(IsWindowVisible(window_->hwnd()));
  // Every control is enabled and every one with a window is visible, but the run's own, which
  // shows only while a run works.
  for (const auto &control : MainForm().controls) {
    if (control.kind == ControlKind::FileDialog) continue;
    EXPECT_EQ(IsWindowVisible(Control(control.name)) != FALSE, !control.run_only) << control.name;
    EXPECT_TRUE(IsWindowEnabled(Control(control.name))) << control.name;
  }
}

class GeometryTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeometryTest, EveryControlAtItsTwipsScaledByTheDpi) {
  Open();
  const int dpi = GetParam();
  if (dpi != window_->dpi()) {
    RECT suggested;
    GetWindowRect(window_->hwnd(), &suggested);
    SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
  }
  ASSERT_EQ(window_->dpi(), dpi);
  auto px = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
  const auto &form = MainForm();
  RECT client;
  GetClientRect(window_->hwnd(), &client);
  EXPECT_EQ(client.right, px(form.client_width));
  EXPECT_EQ(client.bottom, px(form.client_height));
  for (const auto &control : form.controls) {
    if (control.kind == ControlKind::FileDialog) continue;
    HWND hwnd = Control(control.name);
    HWND parent = control.parent.empty() ? window_->hwnd() : Control(control.parent);
    ASSERT_EQ(GetParent(hwnd), parent) << control.name;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&rect), 2);
    EXPECT_EQ(rect.left, px(control.left)) << control.name;
    EXPECT_EQ(rect.top, px(control.top)) << control.name;
    EXPECT_EQ(rect.right - rect.left, px(control.width)) << control.name;
    EXPECT_EQ(rect.bottom - rect.top, px(control.height)) << control.name;
  }
  // A child outside its frame is cut off at the frame's edge: the frame clips it.
  EXPECT_TRUE(GetWindowLongPtrW(Control("Frame1"), GWL_STYLE) & WS_CLIPCHILDREN);
}

INSTANTIATE_TEST_SUITE_P(Dpi, GeometryTest, ::testing::Values(96, 144),
                         [](const auto &info) { return "At" + std::to_string(info.param); });

TEST_F(FormTest, StackingOrderIsTheSiblingZOrder) {
  Open();
  for (const auto &stack : MainForm().stacking) {
    HWND parent = stack.parent.empty() ? window_->hwnd() : Control(stack.parent);
    std::vector<std::string> top_to_bottom;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      for (const auto &name : stack.top_to_bottom) {
        if (Control(name) == child) top_to_bottom.push_back(name);
      }
    }
    EXPECT_EQ(top_to_bottom, stack.top_to_bottom) << "children of " << stack.parent;
    for (const auto &name : stack.top_to_bottom) {
      EXPECT_TRUE(GetWindowLongPtrW(Control(name), GWL_STYLE) & WS_CLIPSIBLINGS) << name;
    }
  }
}

TEST_F(FormTest, TabFollowsTheFocusOrderAndWraps) {
  Open();
  const auto &order = MainForm().focus_order;
  ASSERT_EQ(Focused(), order.front());
  std::vector<std::string> visited{Focused()};
  for (size_t i = 0; i < order.size(); ++i) {
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    ASSERT_TRUE(window_->PreTranslate(tab)) << "Tab is the window's, not the control's";
    visited.push_back(Focused());
  }
  std::vector<std::string> expected(order.begin(), order.end());
  expected.push_back(order.front());
  EXPECT_EQ(visited, expected);
  window_->MoveFocus(true);
  EXPECT_EQ(Focused(), order.back()) << "Shift+Tab goes back";
  // Frames and labels never take the focus by Tab.
  for (const auto &control : MainForm().controls) {
    if (control.kind == ControlKind::Frame || control.kind == ControlKind::Label) {
      EXPECT_FALSE(GetWindowLongPtrW(Control(control.name), GWL_STYLE) & WS_TABSTOP)
          << control.name;
    }
  }
}

TEST_F(FormTest, ColoursOfTheTable) {
  Open();
  HDC dc = GetDC(window_->hwnd());
  for (const auto &control : MainForm().controls) {
    UINT message = 0;
    switch (control.kind) {
    case ControlKind::Label: message = WM_CTLCOLORSTATIC; break;
    case ControlKind::TextBox: message = WM_CTLCOLOREDIT; break;
    case ControlKind::ListBox: message = WM_CTLCOLORLISTBOX; break;
    default: continue;
    }
    HWND parent = GetParent(Control(control.name));
    const LRESULT brush = SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(Control(control.name)));
    ASSERT_NE(brush, 0) << control.name;
    const COLORREF background = control.background.kind == Colour::Kind::Rgb
                                    ? RGB(control.background.rgb.red, control.background.rgb.green,
                                          control.background.rgb.blue)
                                    : GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(GetBkColor(dc), background) << control.name;
    if (control.foreground.kind == Colour::Kind::Rgb) {
      EXPECT_EQ(GetTextColor(dc), RGB(control.foreground.rgb.red, control.foreground.rgb.green,
                                      control.foreground.rgb.blue))
          << control.name;
    }
  }
  // The combo boxes' edit fields ask through their combo box.
  HWND combo_edit = FindWindowExW(Control(kYAxisTitleCombo), nullptr, L"Edit", nullptr);
  ASSERT_NE(combo_edit, nullptr);
  SendMessageW(Control("Frame4"), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(combo_edit));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 192));
  ReleaseDC(window_->hwnd(), dc);
}

TEST_F(FormTest, MenusOfTheTable) {
  Open();
  HMENU bar = GetMenu(window_->hwnd());
  const auto &menus = MainForm().menus;
  // The form's menus, then the stats sheet's switch behind them (stats_sheet_test.cpp).
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(menus.size()) + 1);
  for (size_t m = 0; m < menus.size(); ++m) {
    wchar_t caption[64] = {};
    GetMenuStringW(bar, static_cast<UINT>(m), caption, 64, MF_BYPOSITION);
    EXPECT_EQ(Utf8(caption), menus[m].caption);
    HMENU popup = GetSubMenu(bar, static_cast<int>(m));
    ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(menus[m].items.size()));
    for (size_t i = 0; i < menus[m].items.size(); ++i) {
      const auto &item = menus[m].items[i];
      GetMenuStringW(popup, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
      EXPECT_EQ(Utf8(caption), item.caption);
      EXPECT_EQ(static_cast<int>(GetMenuItemID(popup, static_cast<int>(i))), MenuItemId(item.name));
      // No check mark, separator, disabled or hidden item.
      EXPECT_EQ(GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) &
                    (MF_CHECKED | MF_SEPARATOR | MF_GRAYED | MF_DISABLED),
                0u)
          << item.name;
    }
  }
}

// trevallo.exe beside this program's folder: its icon, pictures, version record and manifest.
TEST(ProgramFile, CarriesIconVersionRecordAndManifest) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const auto program =
      std::filesystem::path(self).parent_path().parent_path() / "app" / "trevallo.exe";
  ASSERT_TRUE(std::filesystem::exists(program)) << program.string();

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> record(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, record.data()));
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  struct Translation {
    WORD language, codepage;
  } *translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void **>(&translation), &length));
  EXPECT_EQ(translation->language, 0x0804);
  wchar_t *text = nullptr;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\StringFileInfo\\080404b0\\FileVersion",
                             reinterpret_cast<void **>(&text), &length));
  EXPECT_EQ(std::wstring(text), L"1.00");
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\StringFileInfo\\080404b0\\FileDescription",
                             reinterpret_cast<void **>(&text), &length));
  EXPECT_EQ(Utf8(text), "Trevallo 过程线批量绘图") << "Chinese texts of the .rc arrive intact";

  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(FindResourceW(module, L"TREVALLO", RT_GROUP_ICON), nullptr);
  for (const auto &picture : MainForm().pictures) {
    EXPECT_NE(FindResourceW(module, Wide(picture.resource).c_str(), RT_RCDATA), nullptr)
        << picture.resource;
  }
  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(manifest, nullptr);
  const std::string xml(static_cast<const char *>(LockResource(LoadResource(module, manifest))),
                        SizeofResource(module, manifest));
  EXPECT_NE(xml.find("PerMonitorV2"), std::string::npos);
  FreeLibrary(module);
}

} // namespace
} // namespace trevallo::ui::win32::testing
