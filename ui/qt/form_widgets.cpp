#include "form_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <functional>
#include <limits>
#include <stdexcept>

#include "browser_panel.h"
#include "qt_text.h"
#include "ui/button_keys.h"

static void InitTrevalloResources() { Q_INIT_RESOURCE(trevallo_resources); }

namespace trevallo::ui::qt {

namespace {

QColor ToQColor(const Colour &colour, const QPalette &system, QPalette::ColorRole standard) {
  switch (colour.kind) {
  case Colour::Kind::Rgb: return QColor(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
  case Colour::Kind::Face: return system.color(QPalette::Button);
  case Colour::Kind::Text: return system.color(QPalette::WindowText);
  case Colour::Kind::None: break;
  }
  return system.color(standard);
}

QRect Geometry(const ControlDescription &control) {
  return QRect(TwipsToPixels(control.left), TwipsToPixels(control.top),
               TwipsToPixels(control.width), TwipsToPixels(control.height));
}

// Background and text colours into the palette roles the widget paints with.
void Colourise(QWidget *widget, const ControlDescription &control, QPalette::ColorRole back,
               QPalette::ColorRole text) {
  if (control.background.kind == Colour::Kind::None) return;
  QPalette colours = widget->palette();
  colours.setColor(back, ToQColor(control.background, colours, back));
  colours.setColor(text, ToQColor(control.foreground, colours, text));
  widget->setPalette(colours);
}

Key KeyOf(const QKeyEvent &event) {
  switch (event.key()) {
  case Qt::Key_Space: return Key::Space;
  case Qt::Key_Return: return Key::Return;
  case Qt::Key_Enter: return Key::KeypadEnter;
  default: return Key::Other;
  }
}

// A button outside a dialog leaves Enter alone; the keys of ui/ press it. Space stays Qt's own
// (pressed on the key's press, clicked on its release).
class ButtonKeys : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    const Key which = KeyOf(key);
    if (which == Key::Space || !PressesFocusedButton(which)) return false;
    static_cast<QPushButton *>(watched)->animateClick();
    return true;
  }
};

// The local files a drag carries; empty when it carries anything else as well.
std::vector<std::string> LocalFiles(const QMimeData *data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl &url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files.push_back(FromQt(QDir::toNativeSeparators(url.toLocalFile())));
  }
  return files;
}

// Sees the drags of the whole application and takes those over `window` and its widgets, also
// the ones made later (the web page view makes its own when it loads).
class FileDrops : public QObject {
public:
  FileDrops(QWidget *window, std::function<void(std::vector<std::string>)> take)
      : QObject(window), window_(window), take_(std::move(take)) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
      return false;
    }
    auto *over = qobject_cast<QWidget *>(watched);
    if (!over || (over != window_ && !window_->isAncestorOf(over))) return false;
    auto *drop = static_cast<QDropEvent *>(event);
    std::vector<std::string> files = LocalFiles(drop->mimeData());
    if (files.empty()) return false; // text is the field's own
    drop->acceptProposedAction();
    if (type == QEvent::Drop) take_(std::move(files));
    return true;
  }

private:
  QWidget *window_;
  std::function<void(std::vector<std::string>)> take_;
};

QWidget *Create(const FormDescription &form, const ControlDescription &control, QWidget *parent,
                bool web_page, BrowserPanel **browser) {
  switch (control.kind) {
  case ControlKind::Frame: {
    auto *frame = new QGroupBox(ToQt(control.text), parent);
    frame->setAutoFillBackground(true);
    Colourise(frame, control, QPalette::Window, QPalette::WindowText);
    return frame;
  }
  case ControlKind::Label: {
    auto *label = new QLabel(ToQt(control.text), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    Colourise(label, control, QPalette::Window, QPalette::WindowText);
    return label;
  }
  case ControlKind::TextBox: {
    auto *edit = new QLineEdit(ToQt(control.text), parent);
    edit->setMaxLength(std::numeric_limits<int>::max()); // no limit of the form's own
    edit->setCursorPosition(0);
    Colourise(edit, control, QPalette::Base, QPalette::Text);
    return edit;
  }
  case ControlKind::ComboBox: {
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert); // typing never adds to the list
    combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    combo->setEditText(ToQt(control.text));
    Colourise(combo, control, QPalette::Base, QPalette::Text);
    return combo;
  }
  case ControlKind::ListBox: {
    auto *list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setTextElideMode(Qt::ElideNone);
    list->setWordWrap(false);
    Colourise(list, control, QPalette::Base, QPalette::Text);
    return list;
  }
  case ControlKind::CommandButton: {
    auto *button = new QPushButton(ToQt(control.text), parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    PressOnEnter(button);
    Colourise(button, control, QPalette::Button, QPalette::ButtonText);
    return button;
  }
  case ControlKind::WebView: return CreateBrowserPanel(parent, web_page, browser);
  case ControlKind::Picture: {
    auto *image = new QLabel(parent);
    image->setPixmap(FormPicture(form, control.picture));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return image;
  }
  case ControlKind::FileDialog: return nullptr;
  }
  return nullptr;
}

} // namespace

ClientArea::ClientArea(const FormDescription &form, QWidget *parent)
    : QWidget(parent), background_(ToQColor(form.background, palette(), QPalette::Window)),
      picture_(FormPicture(form, form.background_picture)) {
  setObjectName(ToQt(form.name));
}

void ClientArea::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  painter.drawPixmap(0, 0, picture_);
}

void PressOnEnter(QPushButton *button) { button->installEventFilter(new ButtonKeys(button)); }

void TakeFileDrops(QWidget *window, std::function<void(std::vector<std::string>)> take) {
  window->setAcceptDrops(true);
  qApp->installEventFilter(new FileDrops(window, std::move(take)));
}

QPixmap FormPicture(const FormDescription &form, Picture picture) {
  InitTrevalloResources();
  const auto &description = form.PictureOf(picture);
  QPixmap pixmap(":/trevallo/" + ToQt(description.resource));
  if (pixmap.isNull()) {
    throw std::runtime_error("missing picture resource " + description.resource);
  }
  return pixmap;
}

QIcon FormIcon(const FormDescription &form) {
  InitTrevalloResources();
  return QIcon(":/trevallo/" + ToQt(form.icon_resource));
}

FormWidgets BuildForm(const FormDescription &form, ClientArea *client, bool web_page) {
  FormWidgets widgets;
  for (const auto &control : form.controls) {
    QWidget *parent =
        control.parent.empty() ? client : widgets.controls.value(ToQt(control.parent));
    if (!parent) throw std::logic_error("control " + control.name + " before its parent");
    QWidget *widget = Create(form, control, parent, web_page, &widgets.browser);
    if (!widget) continue;
    widget->setObjectName(ToQt(control.name));
    widget->setGeometry(Geometry(control));
    widgets.controls.insert(ToQt(control.name), widget);
  }
  // Frames, labels and pictures never take the focus; everything else only through the chain.
  for (auto *widget : std::as_const(widgets.controls)) {
    const auto kind = form.Control(FromQt(widget->objectName())).kind;
    if (kind == ControlKind::Frame || kind == ControlKind::Label || kind == ControlKind::Picture) {
      widget->setFocusPolicy(Qt::NoFocus);
    }
  }
  // Each list runs from the top down: raising from the bottom up leaves that order.
  for (const auto &order : form.stacking) {
    for (auto name = order.top_to_bottom.rbegin(); name != order.top_to_bottom.rend(); ++name) {
      widgets.controls.value(ToQt(*name))->raise();
    }
  }
  for (std::size_t i = 1; i < form.focus_order.size(); ++i) {
    QWidget::setTabOrder(widgets.controls.value(ToQt(form.focus_order[i - 1])),
                         widgets.controls.value(ToQt(form.focus_order[i])));
  }
  return widgets;
}

} // namespace trevallo::ui::qt
