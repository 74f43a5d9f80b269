#include "qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "qt_text.h"
#include "ui/dialog_filter.h"
#include "ui/form_description.h"
#include "ui/message_box_width.h"

namespace trevallo::ui::qt {

namespace {

// The window manager's title bar is not Qt's to measure: its font is taken as the box's own, a
// little larger, with three caption buttons of a common size.
int TitleWidth(const QMessageBox &box) {
  QFont font = box.font();
  font.setPointSizeF(font.pointSizeF() * 1.2);
  font.setBold(true);
  TitleBarParts parts;
  parts.title = QFontMetrics(font).horizontalAdvance(box.windowTitle());
  parts.icon = 24;
  parts.caption_button = 32;
  parts.caption_buttons = 3;
  return MessageBoxWidthForTitle(parts);
}

} // namespace

void FitTitle(QMessageBox &box) {
  auto *grid = qobject_cast<QGridLayout *>(box.layout());
  if (!grid) return;
  // A box sizes itself to its text and buttons; a spacer across its grid holds it wider.
  grid->addItem(new QSpacerItem(TitleWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

QStringList ToQtNameFilters(const std::string &filter) {
  QStringList filters;
  for (const auto &entry : ParseDialogFilter(filter)) {
    QStringList patterns;
    for (const auto &pattern : entry.patterns)
      patterns << (pattern == "*.*" ? "*" : ToQt(pattern));
    filters << ToQt(entry.description) + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

void QtFileOpenDialog::SetFilter(const std::string &filter) {
  name_filters_ = ToQtNameFilters(filter);
}

void QtFileOpenDialog::ShowOpen() {
  QFileDialog dialog(parent_);
  dialog.setObjectName(kFileOpenDialogControl);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(name_filters_);
  if (!folder_.isEmpty()) dialog.setDirectory(folder_);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (chosen) {
    const QString path = dialog.selectedFiles().first();
    folder_ = QFileInfo(path).absolutePath();
    file_name_ = QDir::toNativeSeparators(path);
  } else {
    folder_ = dialog.directory().absolutePath();
    file_name_.clear();
  }
}

std::string QtFileOpenDialog::FileName() const { return FromQt(file_name_); }

QWidget *QtMessages::Owner() const {
  return parent_ && parent_->isVisible() ? parent_.data() : nullptr;
}

void QtMessages::Information(const std::string &text) {
  QMessageBox box(QMessageBox::Information, "信息提示", ToQt(text), QMessageBox::Ok, Owner());
  FitTitle(box);
  box.exec();
}

void QtMessages::Error(const std::string &title, const std::string &text) {
  QMessageBox box(QMessageBox::Critical, ToQt(title), ToQt(text), QMessageBox::Ok, Owner());
  FitTitle(box);
  box.exec();
}

std::string QtResultPrompts::AskSavePath(const std::string &suggested_name,
                                         const std::string &filter) {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(ToQtNameFilters(filter));
  dialog.setDirectory(folder_.isEmpty() ? QDir::homePath() : folder_);
  dialog.selectFile(ToQt(suggested_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().first();
  folder_ = QFileInfo(path).absolutePath();
  return FromQt(QDir::toNativeSeparators(path));
}

SaveChangesAnswer QtResultPrompts::AskSaveChanges(const std::string &question) {
  QMessageBox box(QMessageBox::Warning, "Trevallo", ToQt(question), QMessageBox::NoButton, owner_);
  QPushButton *save = box.addButton("保存", QMessageBox::AcceptRole);
  QPushButton *discard = box.addButton("不保存", QMessageBox::DestructiveRole);
  box.addButton("取消", QMessageBox::RejectRole);
  box.setDefaultButton(save);
  FitTitle(box);
  box.exec();
  if (box.clickedButton() == save) return SaveChangesAnswer::Save;
  if (box.clickedButton() == discard) return SaveChangesAnswer::Discard;
  return SaveChangesAnswer::Cancel;
}

} // namespace trevallo::ui::qt
