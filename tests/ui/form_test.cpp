// What the user sees right after start: the defaults, every control where the table puts it (at
// the screen's scale), the focus and the Tab chain, the stacking where controls overlap, the menus.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "ui/stats_sheet_switch.h"
#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

class FormTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    Build(PlainServices());
  }
  QString Text(const char *name) const { return static_cast<QLineEdit *>(Control(name))->text(); }
  QComboBox *Combo(const char *name) const { return static_cast<QComboBox *>(Control(name)); }
  static QStringList Items(QComboBox *combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
      items << combo->itemText(i);
    return items;
  }
};

TEST_F(FormTest, DefaultsRightAfterStart) {
  EXPECT_EQ(window_->windowTitle(), "Trevallo1.0_Quenmar");
  EXPECT_EQ(Text(kTitlePatternField),
            "图6-##nn##   混凝土坝护坦##cedian##测点扬压力人工测值变化过程线");
  EXPECT_EQ(Text(kStartNumberField), "1");
  EXPECT_EQ(Text(kIntervalField), "1");
  EXPECT_EQ(Text(kStartDateField), "2000-1-1");
  EXPECT_EQ(Text(kEndDateField), "2008-12-31");
  EXPECT_EQ(Combo("Combo1")->currentText(), "日期");
  EXPECT_EQ(Combo("Combo1")->count(), 0);
  EXPECT_EQ(Combo("Combo2")->currentText(), "年");
  EXPECT_EQ(Items(Combo("Combo2")), QStringList({"年", "月", "日"}));
  EXPECT_EQ(Combo("Combo3")->currentText(), "扬压力(m)");
  EXPECT_EQ(Items(Combo("Combo3")), QStringList({"扬压力(m)", "水平位移(m)", "垂直位移(m)"}));
  for (const char *combo : {"Combo1", "Combo2", "Combo3"}) {
    EXPECT_EQ(Combo(combo)->currentIndex(), -1) << combo << ": no item is selected at start";
    EXPECT_TRUE(Combo(combo)->isEditable()) << combo;
  }
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), Control(kStartPlottingButton));
  EXPECT_TRUE(window_->commands().sources().paths.template_path.empty());
  EXPECT_TRUE(window_->commands().sources().paths.data_workbook_path.empty());
  EXPECT_EQ(engines_.started->load(), 0) << "no spreadsheet application at start";
  EXPECT_EQ(Utf8(qt::BrowserPanelAddress(Control(kBrowserPanelControl))),
            std::string(TREVALLO_PUBLISHER_SITE) + "/uploads/wy.htm");
}

TEST_F(FormTest, FixedTextsAndCaptions) {
  auto caption = [this](const char *name) -> QString {
    QWidget *w = Control(name);
    if (auto *frame = qobject_cast<QGroupBox *>(w)) return frame->title();
    if (auto *label = qobject_cast<QLabel *>(w)) return label->text();
    if (auto *button = qobject_cast<QPushButton *>(w)) return button->text();
    return "?";
  };
  const std::pair<const char *, QString> expected[] = {
      {"Frame1", "参数设置"},
      {"Frame2", "标题"},
      {"Frame3", "X轴设置"},
      {"Frame4", "Y轴设置"},
      {"Frame5", "监测资料分享"},
      {"Label1", "开始序号【nn】"},
      {"Label2", "如nn为5，则:图6-5   混凝土坝护坦EX1测点扬压力人工测值变化过程线"},
      {"Label3", "X轴标题："},
      {"Label4", "开始时间："},
      {"Label5", "结束日期："},
      {"Label6", "日期间隔："},
      {"Label7", "Y轴标题："},
      {"Command5", "选择图表模版"},
      {"Command2", "打开数据文件"},
      {"Command1", "开始绘图"},
  };
  for (const auto &[name, text] : expected)
    EXPECT_EQ(caption(name), text) << name;
  for (const char *name : {"Label8", "Label9", "Label10"}) {
    EXPECT_FALSE(caption(name).isEmpty()) << name;
    EXPECT_FALSE(caption(name).contains('&')) << name << " carries no access key";
  }
  // No caption carries an access key and no button is the default one.
  for (auto *button : window_->findChildren<QPushButton *>()) {
    EXPECT_FALSE(button->text().contains('&')) << Utf8(button->objectName());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
}

TEST_F(FormTest, EditingTheTitleLeavesTheExampleAsItWas) {
  auto *label2 = static_cast<QLabel *>(Control("Label2"));
  const QString example = label2->text();
  auto *text1 = static_cast<QLineEdit *>(Control(kTitlePatternField));
  text1->setFocus();
  QTest::keyClicks(text1, "abc");
  QTest::keyClicks(Control(kStartNumberField), "7");
  EXPECT_EQ(label2->text(), example);
}

TEST_F(FormTest, FieldsHaveNoLengthLimit) {
  const QString long_text(40000, QChar('a'));
  for (const char *name : {"Text1", "Text2", "Text4", "Text5", "Text6"}) {
    auto *edit = static_cast<QLineEdit *>(Control(name));
    edit->setText(long_text);
    EXPECT_EQ(edit->text().size(), long_text.size()) << name;
  }
  for (const char *name : {"Combo1", "Combo2", "Combo3"}) {
    Combo(name)->setEditText(long_text);
    EXPECT_EQ(Combo(name)->currentText().size(), long_text.size()) << name;
  }
}

TEST_F(FormTest, ComboAcceptsTextNotInItsList) {
  auto *combo = Combo("Combo2");
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "Q4");
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(combo->currentText(), "Q4");
  EXPECT_EQ(Items(combo), QStringList({"年", "月", "日"})) << "typing adds nothing to the list";
}

TEST_F(FormTest, TabChainFromStartPlotting) {
  const char *chain[] = {"Command1", "Command2", "Command5",    "List1",   "Text1",
                         "Text2",    "Combo1",   "Text4",       "Text5",   "Text6",
                         "Combo2",   "Combo3",   "WebBrowser1", "Command1"};
  ASSERT_EQ(QApplication::focusWidget(), Control(kStartPlottingButton));
  for (std::size_t i = 1; i < std::size(chain); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // An editable combo box has the focus itself, its line edit inside it.
    EXPECT_TRUE(focus == Control(chain[i]) || Control(chain[i])->isAncestorOf(focus))
        << "after " << chain[i - 1] << " the focus is on " << Utf8(focus->objectName())
        << ", expected " << chain[i];
  }
}

TEST_F(FormTest, FramesLabelsAndPicturesTakeNoFocus) {
  for (const char *name : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Label1", "Label2",
                           "Label8", "Label10", "Image1"}) {
    EXPECT_EQ(Control(name)->focusPolicy(), Qt::NoFocus) << name;
  }
}

// The control at a point of the client area, as a click there would reach it.
QWidget *ControlAt(QWidget *client, QPoint point, const std::vector<QWidget *> &candidates) {
  QWidget *hit = client->childAt(point);
  for (QWidget *candidate : candidates) {
    if (hit == candidate || (hit && candidate->isAncestorOf(hit))) {
      // The innermost named control that contains the hit.
      QWidget *inner = candidate;
      for (QWidget *other : candidates) {
        if (other != candidate && candidate->isAncestorOf(other) &&
            (hit == other || other->isAncestorOf(hit))) {
          inner = other;
        }
      }
      return inner;
    }
  }
  return hit;
}

TEST_F(FormTest, StackingWhereControlsOverlap) {
  QWidget *client = window_->client();
  std::vector<QWidget *> named;
  for (const char *name : {"Frame1", "Frame2", "Text1", "Text2", "Label2", "Frame5", "WebBrowser1",
                           "Label10", "Image1", "List1"}) {
    named.push_back(Control(name));
  }
  auto centre_of = [client](QWidget *w) { return w->mapTo(client, w->rect().center()); };
  // The browser panel over Frame5, Text1 and Text2 over Frame2, Label10 over Image1.
  EXPECT_EQ(ControlAt(client, centre_of(Control(kBrowserPanelControl)), named),
            Control(kBrowserPanelControl));
  EXPECT_EQ(ControlAt(client, centre_of(Control(kTitlePatternField)), named),
            Control(kTitlePatternField));
  EXPECT_EQ(ControlAt(client, centre_of(Control(kStartNumberField)), named),
            Control(kStartNumberField));
  EXPECT_EQ(ControlAt(client, centre_of(Control("Label10")), named), Control("Label10"));
  // Image1 lies under the others and shows where nothing else covers it: between the log and
  // Frame5, and at the bottom left.
  EXPECT_EQ(ControlAt(client, QPoint(533, 400), named), Control("Image1"));
  EXPECT_EQ(ControlAt(client, QPoint(20, 495), named), Control("Image1"));
  // Along the right edge only the window picture shows: no control is there.
  EXPECT_EQ(client->childAt(QPoint(770, 300)), nullptr);

  // The whole order, among the children of each parent: later in Qt's child list is higher.
  for (const auto &order : MainForm().stacking) {
    QWidget *parent = order.parent.empty() ? client : Control(order.parent.c_str());
    const auto children = parent->children();
    for (std::size_t i = 1; i < order.top_to_bottom.size(); ++i) {
      EXPECT_GT(children.indexOf(Control(order.top_to_bottom[i - 1].c_str())),
                children.indexOf(Control(order.top_to_bottom[i].c_str())))
          << order.top_to_bottom[i - 1] << " above " << order.top_to_bottom[i];
    }
  }
}

TEST_F(FormTest, MenusAndTheirItems) {
  const auto menus = window_->menuBar()->actions();
  // The form's two, then the stats sheet's switch behind them (stats_sheet_test.cpp).
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[2]->menu()->objectName(), kStatsMenuName);
  EXPECT_EQ(menus[0]->text(), "文件");
  EXPECT_EQ(menus[1]->text(), "软件教程");
  const QStringList file_items = {"选择excel模版", "打开数据文件", "开始绘图", "退出"};
  const QStringList help_items = {"视频教程", "技术论坛", "Quenmar主站"};
  const QStringList names[] = {{"xz", "open", "draw", "tc"}, {"jc", "onhelp", "intro"}};
  const QStringList *captions[] = {&file_items, &help_items};
  for (int m = 0; m < 2; ++m) {
    const auto items = menus[m]->menu()->actions();
    ASSERT_EQ(items.size(), captions[m]->size());
    for (int i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->text(), (*captions[m])[i]);
      EXPECT_EQ(items[i]->objectName(), names[m][i]);
      EXPECT_TRUE(items[i]->shortcut().isEmpty());
      EXPECT_FALSE(items[i]->isCheckable());
      EXPECT_FALSE(items[i]->isSeparator());
      EXPECT_TRUE(items[i]->isEnabled() && items[i]->isVisible());
    }
  }
}

TEST_F(FormTest, ResizingMovesNoControl) {
  QHash<QString, QRect> before;
  for (const auto &control : MainForm().controls) {
    if (QWidget *w = Control(control.name.c_str())) before.insert(w->objectName(), w->geometry());
  }
  window_->resize(1100, 800);
  QCoreApplication::processEvents();
  window_->resize(400, 300);
  QCoreApplication::processEvents();
  for (auto it = before.begin(); it != before.end(); ++it) {
    EXPECT_EQ(Control(Utf8(it.key()).c_str())->geometry(), it.value()) << Utf8(it.key());
  }
  // Larger than the window picture: the background colour shows to its right.
  window_->resize(1100, 800);
  QCoreApplication::processEvents();
  const QImage image = window_->client()->grab().toImage();
  const double ratio = image.devicePixelRatio();
  EXPECT_EQ(image.pixelColor(QPoint(1000, 300) * ratio), QColor(255, 224, 192));
  EXPECT_NE(image.pixelColor(QPoint(790, 300) * ratio), QColor(255, 224, 192))
      << "the window picture reaches to 803 pixels";
}

} // namespace
} // namespace trevallo::ui::testing
