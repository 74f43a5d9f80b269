// How a worksheet is printed: paper, orientation, scale or fitting to pages, margins (inches),
// header and footer texts (with their &-codes), centring, gridlines.
#pragma once

#include <optional>
#include <string>

namespace trevallo::workbook {

struct PageMargins {
  double left = 0.75, right = 0.75, top = 1, bottom = 1, header = 0.5, footer = 0.5;
};

struct PageSetup {
  PageMargins margins;
  unsigned paper_size = 0;                // the printer's paper code (9 is A4); 0 for not set
  std::string orientation;                // "", portrait, landscape
  unsigned scale = 0;                     // percent; 0 for not set
  bool fit_to_page = false;               // fit_width × fit_height pages instead of the scale
  unsigned fit_width = 1, fit_height = 1; // 0: as many as needed
  std::optional<int> first_page_number;
  std::string header, footer;
  bool center_horizontally = false, center_vertically = false;
  bool gridlines = false, headings = false;
};

} // namespace trevallo::workbook
