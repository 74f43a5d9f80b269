// The window's pictures, decoded from the JPEG resources of the program file (resource type
// RCDATA, named after their file under resources/) through OLE's picture loader.
#pragma once

#include <windows.h>

#include <string>

namespace trevallo::ui::win32 {

class Bitmap {
public:
  Bitmap() = default;
  explicit Bitmap(HBITMAP bitmap);
  ~Bitmap();
  Bitmap(Bitmap &&other) noexcept;
  Bitmap &operator=(Bitmap &&other) noexcept;

  HBITMAP get() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Draws the whole picture into `target` of `dc`, scaled to it.
  void Draw(HDC dc, const RECT &target) const;

private:
  HBITMAP bitmap_ = nullptr;
  int width_ = 0, height_ = 0;
};

// The picture stored under `resource` ("window.jpg"); an empty Bitmap when it is missing or cannot
// be decoded, so the window shows its colour instead.
Bitmap LoadPictureResource(const std::string &resource);

} // namespace trevallo::ui::win32
