// How wide a message box must be for its whole title to show: the system sizes a box by its text
// and buttons, so a short text under a longer title would have the title cut. Both views widen a
// box that is narrower than this. All widths in the box's own pixels.
#pragma once

namespace trevallo::ui {

struct TitleBarParts {
  int title = 0;          // the title's text in the title bar's font
  int icon = 0;           // the window icon before it (0 when none)
  int caption_button = 0; // one caption button (close, …)
  int caption_buttons = 1;
};

// The title, the icon and the caption buttons side by side, with the title bar's margins.
int MessageBoxWidthForTitle(const TitleBarParts &parts);

} // namespace trevallo::ui
