// The form of ui/ drawn with Qt Widgets: one widget per control at its table geometry (15 twips
// to a device-independent pixel), the colours, the stacking and the Tab chain. The widgets carry
// the controls' names as object names.
#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/form_description.h"
#include "ui/window_ports.h"

class QPushButton;

namespace trevallo::ui::qt {

// The window's client area: the background colour with the window picture drawn unscaled from
// the top-left corner over it.
class ClientArea : public QWidget {
public:
  ClientArea(const FormDescription &form, QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QColor background_;
  QPixmap picture_;
};

struct FormWidgets {
  QHash<QString, QWidget *> controls; // by control id; the file-open dialog has no widget
  BrowserPanel *browser = nullptr;    // the browser panel's page view
};

// The picture of the form's resources, from the program's compiled-in resources.
QPixmap FormPicture(const FormDescription &form, Picture picture);

QIcon FormIcon(const FormDescription &form);

// Enter (and the keypad's) presses `button` while it has the focus, as Space does; a button
// outside a dialog would drop it.
void PressOnEnter(QPushButton *button);

// Files dropped anywhere on `window`, its fields included, go to `take` as native paths (UTF-8);
// a drag of anything but local files is left to the field under it.
void TakeFileDrops(QWidget *window, std::function<void(std::vector<std::string>)> take);

// Builds every control of `form` under `client`. `web_page` chooses the browser panel's kind.
FormWidgets BuildForm(const FormDescription &form, ClientArea *client, bool web_page);

} // namespace trevallo::ui::qt
