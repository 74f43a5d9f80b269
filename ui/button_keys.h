// The keys that press the focused command button, alike in every view: Space, as every toolkit
// has it, and Enter, the main keyboard's and the keypad's, which a window without a default
// button would otherwise drop. No button is the window's default: Enter presses only a focused
// button.
#pragma once

namespace trevallo::ui {

enum class Key { Space, Return, KeypadEnter, Other };

bool PressesFocusedButton(Key key);

} // namespace trevallo::ui
