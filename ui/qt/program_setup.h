// What the process sets up around the window: before the application object exists (the web
// page view's needs) and after (the font, Qt's own texts in Chinese, the icon).
#pragma once

class QApplication;

namespace trevallo::ui::qt {

// Call before creating the QApplication.
void PrepareProcess();
// Call once the QApplication exists.
void ApplyProgramLook(QApplication &app);

} // namespace trevallo::ui::qt
