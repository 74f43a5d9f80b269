#include "form_pictures.h"

#include <ole2.h>
#include <olectl.h>

#include <utility>

#include "wide_text.h"

namespace trevallo::ui::win32 {

Bitmap::Bitmap(HBITMAP bitmap) : bitmap_(bitmap) {
  BITMAP info{};
  if (bitmap_ && GetObjectW(bitmap_, sizeof info, &info)) {
    width_ = info.bmWidth;
    height_ = info.bmHeight;
  }
}

Bitmap::~Bitmap() {
  if (bitmap_) DeleteObject(bitmap_);
}

Bitmap::Bitmap(Bitmap &&other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), width_(other.width_), height_(other.height_) {
}

Bitmap &Bitmap::operator=(Bitmap &&other) noexcept {
  if (this != &other) {
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = std::exchange(other.bitmap_, nullptr);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

void Bitmap::Draw(HDC dc, const RECT &target) const {
  if (!bitmap_) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, bitmap_);
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
             source, 0, 0, width_, height_, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

Bitmap LoadPictureResource(const std::string &resource) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, Wide(resource).c_str(), MAKEINTRESOURCEW(10) /*RT_RCDATA*/);
  if (!found) return {};
  const DWORD size = SizeofResource(module, found);
  const void *bytes = LockResource(LoadResource(module, found));
  if (!bytes || size == 0) return {};
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return {};
  void *copy = GlobalLock(memory);
  CopyMemory(copy, bytes, size);
  GlobalUnlock(memory);
  IStream *stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return {};
  }
  IPicture *picture = nullptr;
  HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                  reinterpret_cast<void **>(&picture));
  stream->Release();
  if (FAILED(loaded) || !picture) return {};
  OLE_HANDLE handle = 0;
  HBITMAP bitmap = nullptr;
  if (SUCCEEDED(picture->get_Handle(&handle))) {
    // The picture owns its bitmap: keep a copy of our own.
    bitmap = static_cast<HBITMAP>(CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  }
  picture->Release();
  return Bitmap(bitmap);
}

} // namespace trevallo::ui::win32
