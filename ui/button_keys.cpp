#include "button_keys.h"

namespace trevallo::ui {

bool PressesFocusedButton(Key key) {
  switch (key) {
  case Key::Space:
  case Key::Return:
  case Key::KeypadEnter: return true;
  case Key::Other: break;
  }
  return false;
}

} // namespace trevallo::ui
