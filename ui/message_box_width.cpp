#include "message_box_width.h"

namespace trevallo::ui {

int MessageBoxWidthForTitle(const TitleBarParts &parts) {
  // Margins: the frame's edges, a gap after the icon and one before the buttons; a little more
  // than the systems' own, since a title cut by one pixel is cut.
  constexpr int kMargins = 40;
  return parts.title + parts.icon + parts.caption_button * parts.caption_buttons + kMargins;
}

} // namespace trevallo::ui
