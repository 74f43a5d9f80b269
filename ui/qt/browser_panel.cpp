#include "browser_panel.h"

#include <QLabel>
#include <QUrl>
#include <QVariant>

#include "qt_text.h"

#ifdef TREVALLO_WEB_PANEL
#include <QWebEngineView>
#endif

namespace trevallo::ui::qt {

namespace {

constexpr const char *kAddressProperty = "trevalloAddress";

class PlainPanel : public QLabel, public BrowserPanel {
public:
  explicit PlainPanel(QWidget *parent) : QLabel(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
  }
  void Navigate(const std::string &address) override {
    setProperty(kAddressProperty, ToQt(address));
    setText("网页：\n" + ToQt(address));
  }
};

#ifdef TREVALLO_WEB_PANEL
class WebPanel : public QWebEngineView, public BrowserPanel {
public:
  explicit WebPanel(QWidget *parent) : QWebEngineView(parent) { setFocusPolicy(Qt::StrongFocus); }
  void Navigate(const std::string &address) override {
    setProperty(kAddressProperty, ToQt(address));
    setUrl(QUrl(ToQt(address)));
  }
};
#endif

} // namespace

bool HasWebPageView() {
#ifdef TREVALLO_WEB_PANEL
  return true;
#else
  return false;
#endif
}

QWidget *CreateBrowserPanel(QWidget *parent, bool web_page, BrowserPanel **panel) {
#ifdef TREVALLO_WEB_PANEL
  if (web_page) {
    auto *view = new WebPanel(parent);
    *panel = view;
    return view;
  }
#else
  (void)web_page;
#endif
  auto *plain = new PlainPanel(parent);
  *panel = plain;
  return plain;
}

QString BrowserPanelAddress(QWidget *panel) { return panel->property(kAddressProperty).toString(); }

} // namespace trevallo::ui::qt
