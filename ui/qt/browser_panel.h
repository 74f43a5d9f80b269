// The browser panel: Qt WebEngine's page view when the build has it, else a plain panel that shows
// the page's address. Either is the widget and the BrowserPanel of ui/ in one.
#pragma once

#include <QWidget>

#include "ui/window_ports.h"

namespace trevallo::ui::qt {

// Whether this build has the web page view.
bool HasWebPageView();

// A new panel under `parent`; `web_page` false gives the plain panel even when the build has the
// page view (tests that do not need the page).
QWidget *CreateBrowserPanel(QWidget *parent, bool web_page, BrowserPanel **panel);

// What the panel was last asked to show.
QString BrowserPanelAddress(QWidget *panel);

} // namespace trevallo::ui::qt
