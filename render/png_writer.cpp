#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QImage>

#include "staged_files.h"

namespace trevallo::render {

namespace {

// libpng's own handlers print to stderr; a failure is told by the OutputError alone.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// libpng reports its errors by longjmp: nothing here owns a resource with a destructor, and the
// caller frees the structures whatever the outcome.
bool Encode(png_structp png, png_infop info, std::FILE *file, const QImage &image, int level) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
               static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  // Format_RGB32 holds 0xffRRGGBB words: the bytes B, G, R, 0xff on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
  png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
  for (int y = 0; y < image.height(); ++y)
    png_write_row(png, image.constScanLine(y));
  png_write_end(png, info);
  return true;
}

} // namespace

void WritePng(const QImage &image, const std::string &path, int level) {
  const QImage rgb =
      image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) {
    throw OutputError(path, "无法写入图片 " + path, std::strerror(errno));
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool encoded = info && Encode(png, info, file, rgb, level);
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) throw OutputError(path, "无法写入图片 " + path);
}

} // namespace trevallo::render
