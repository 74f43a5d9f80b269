// The platform's modal dialogs behind the interfaces of ui/: the Open dialog, the message
// boxes, and the Save dialog and question of a result window.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/result_commands.h"
#include "ui/window_ports.h"

namespace trevallo::ui::qt {

// "description|pattern|…" as Qt's name filters: "description (pattern pattern)". "*.*" becomes
// "*", so names without a dot are listed too, as the Windows dialog lists them.
QStringList ToQtNameFilters(const std::string &filter);

// Holds `box` at least as wide as its whole title needs (see ui/message_box_width.h).
void FitTitle(QMessageBox &box);

class QtFileOpenDialog : public FileOpenDialog {
public:
  explicit QtFileOpenDialog(QWidget *parent) : parent_(parent) {}
  void SetFilter(const std::string &filter) override;
  // Opens in the folder of the last use; a cancelled dialog leaves FileName empty.
  void ShowOpen() override;
  std::string FileName() const override;

private:
  QPointer<QWidget> parent_;
  QStringList name_filters_;
  QString folder_;
  QString file_name_;
};

class QtMessages : public Messages {
public:
  explicit QtMessages(QWidget *parent) : parent_(parent) {}
  void Information(const std::string &text) override;
  void Error(const std::string &title, const std::string &text) override;

private:
  QWidget *Owner() const; // the window while it is shown
  QPointer<QWidget> parent_;
};

class QtResultPrompts : public ResultPrompts {
public:
  std::string AskSavePath(const std::string &suggested_name, const std::string &filter) override;
  SaveChangesAnswer AskSaveChanges(const std::string &question) override;
  void SetOwner(QWidget *owner) { owner_ = owner; }

private:
  QPointer<QWidget> owner_;
  QString folder_;
};

} // namespace trevallo::ui::qt
