// FormWindow's colours and pictures: the brushes of the table's colours, the background, the
// frames it draws itself and the picture controls.
#include "form_window.h"
#include "wide_text.h"

namespace trevallo::ui::win32 {

namespace {

COLORREF ToColorRef(const Rgb &rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

COLORREF TextColour(const ControlDescription &d) {
  return d.foreground.kind == Colour::Kind::Rgb ? ToColorRef(d.foreground.rgb)
                                                : GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF BrushColour(HBRUSH brush) {
  LOGBRUSH info{};
  GetObjectW(brush, sizeof info, &info);
  return info.lbColor;
}

FormWindow *OwnerOf(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  return reinterpret_cast<FormWindow *>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

} // namespace

HBRUSH FormWindow::Brush(const Colour &colour, COLORREF fallback) {
  COLORREF value = fallback;
  if (colour.kind == Colour::Kind::Rgb) value = ToColorRef(colour.rgb);
  if (colour.kind == Colour::Kind::Face) value = GetSysColor(COLOR_BTNFACE);
  auto [found, added] = brushes_.try_emplace(value, nullptr);
  if (added) found->second = CreateSolidBrush(value);
  return found->second;
}

LRESULT FormWindow::ControlColour(HDC dc, HWND hwnd) {
  const ControlWindow *control = Find(hwnd);
  // A combo box's edit field asks for its colours through the combo box.
  if (!control) control = Find(GetParent(hwnd));
  if (!control) return 0;
  const ControlDescription &d = *control->description;
  const COLORREF fallback = d.kind == ControlKind::Label || d.kind == ControlKind::CommandButton
                                ? GetSysColor(COLOR_BTNFACE)
                                : GetSysColor(COLOR_WINDOW);
  HBRUSH brush = Brush(d.background, fallback);
  SetTextColor(dc, TextColour(d));
  SetBkColor(dc, BrushColour(brush));
  return reinterpret_cast<LRESULT>(brush);
}

void FormWindow::PaintBackground(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, Brush(form_.background, GetSysColor(COLOR_BTNFACE)));
  // The window picture at its natural size (in device-independent pixels) from the top-left
  // corner, neither stretched nor tiled.
  const RECT picture{0, 0, MulDiv(window_picture_.width(), dpi_, 96),
                     MulDiv(window_picture_.height(), dpi_, 96)};
  window_picture_.Draw(dc, picture);
}

// A group box: its colour, an etched edge from the middle of the caption down, the caption on the
// edge in the frame's colours.
void FormWindow::PaintFrame(HWND frame, HDC dc) {
  const ControlWindow *control = Find(frame);
  if (!control) return;
  const ControlDescription &d = *control->description;
  RECT rect;
  GetClientRect(frame, &rect);
  HBRUSH brush = Brush(d.background, GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &rect, brush);
  HGDIOBJ previous = SelectObject(dc, font_);
  const std::wstring caption = Wide(d.text);
  SIZE text{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
  RECT border = rect;
  border.top += text.cy / 2;
  DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  SetBkColor(dc, BrushColour(brush));
  SetTextColor(dc, TextColour(d));
  const int inset = MulDiv(8, dpi_, 96);
  RECT caption_rect{inset, 0, inset + text.cx + 2, text.cy};
  ExtTextOutW(dc, inset + 1, 0, ETO_OPAQUE, &caption_rect, caption.c_str(),
              static_cast<UINT>(caption.size()), nullptr);
  SelectObject(dc, previous);
}

LRESULT CALLBACK FormWindow::FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  FormWindow *owner = OwnerOf(hwnd);
  switch (message) {
  case WM_ERASEBKGND: return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (owner) owner->PaintFrame(hwnd, dc);
    EndPaint(hwnd, &paint);
    return 0;
  }
  // What the children inside a frame tell their parent is the window's affair.
  case WM_COMMAND:
  case WM_NOTIFY:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORBTN: return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wparam, lparam);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK FormWindow::PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wparam, lparam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT rect;
  GetClientRect(hwnd, &rect);
  if (FormWindow *owner = OwnerOf(hwnd)) {
    const ControlWindow *control = owner->Find(hwnd);
    const Bitmap &bitmap = control && control->description->picture == Picture::Panel
                               ? owner->panel_picture_
                               : owner->window_picture_;
    bitmap.Draw(dc, rect);
  }
  EndPaint(hwnd, &paint);
  return 0;
}

} // namespace trevallo::ui::win32
