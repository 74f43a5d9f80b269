#include "image_file_name.h"

namespace trevallo::app {

std::string ImageFileName(const std::string &sheet_name, render::ImageFormat format) {
  std::string name = sheet_name;
  for (char &c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  if (name.empty() || name[0] == '.') name.insert(name.begin(), '_'); // never "..", never hidden
  return name + (format == render::ImageFormat::Svg   ? ".svg"
                 : format == render::ImageFormat::Pdf ? ".pdf"
                                                      : ".png");
}

} // namespace trevallo::app
