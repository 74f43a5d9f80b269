// What the test server records and how a test sets it up; one per server process.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace trevallo::testserver {

class World;

std::string Utf8(const wchar_t *text, size_t length);
std::string Utf8(BSTR text);
std::wstring Wide(const std::string &utf8);
BSTR NewBstr(const std::string &utf8);

class Journal {
public:
  static Journal &Instance();

  // Set by the host: an out-of-process server rejects calls in its message filter, an in-process
  // one in the objects themselves.
  bool in_process = true;

  void Clear();
  void Record(std::string line) { lines_.push_back(std::move(line)); }
  std::string Log() const;

  void DefineWorkbook(const std::string &path, const std::string &sheets) {
    workbooks_[path] = sheets;
  }
  std::optional<std::string> WorkbookDefinition(const std::string &path) const;

  void FailNext(const std::string &operation, const std::string &description) {
    failures_[operation] = description;
  }
  // The description to fail `operation` with, once.
  std::optional<std::string> TakeFailure(const std::string &operation);

  // A worksheet the user adds while the run works: `name`, appended to the open workbook of
  // `path` right after the next call of `operation` made while that workbook is open, once.
  struct WorksheetAddition {
    std::string path, name;
  };
  void AddWorksheetOnNext(const std::string &operation, WorksheetAddition addition) {
    additions_[operation] = std::move(addition);
  }
  const WorksheetAddition *PendingAddition(const std::string &operation) const;
  void DropAddition(const std::string &operation) { additions_.erase(operation); }

  void RejectNext(int count) { reject_ = count; }
  bool TakeRejection();
  int rejected() const { return rejected_; }

  void WorldCreated(World *world);
  void WorldDestroyed(World *world);
  int NextWorldNumber() { return ++world_numbers_; }
  int live_worlds() const { return static_cast<int>(worlds_.size()); }
  const std::vector<World *> &worlds() const { return worlds_; }
  int outstanding_references = 0;

  // The sheet order of a workbook when its application went, by path.
  void RememberSheetOrder(const std::string &path, const std::string &order) {
    sheet_orders_[path] = order;
  }
  std::string SheetOrder(const std::string &path) const;

private:
  std::vector<std::string> lines_;
  std::map<std::string, std::string> workbooks_;
  std::map<std::string, std::string> failures_;
  std::map<std::string, WorksheetAddition> additions_;
  int reject_ = 0;
  int rejected_ = 0;
  int world_numbers_ = 0;
  std::vector<World *> worlds_;
  std::map<std::string, std::string> sheet_orders_;
};

// The journal as an automation object of its own, so that a test reaches it in and out of
// process alike.
IDispatch *NewJournalObject();
// Whether `object` is a journal: calls on it are never rejected.
bool IsJournalObject(const void *object);

// The server's lifetime: objects and locks alive. The host is told when the last one goes.
void ServerLock();
void ServerUnlock();
LONG ServerLocks();
void SetLastUnlockHandler(void (*handler)());

} // namespace trevallo::testserver
