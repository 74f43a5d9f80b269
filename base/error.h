// The family of the program's own exceptions. Each carries the step that failed, the place it
// failed at (file, part, sheet, cell: as much as is known) and the cause in words; `what()` is
// the whole message for the user, composed by the thrower where it is composed today, so a catch
// site that shows `what()` shows the same text whichever member it catches.
//
// Kinds: FileError (a file could not be read or written), InputError (what the user gave is
// refused: a command line, a setting, a choice), and Error itself for a step of a run that
// failed. Each layer's own types derive from these; catch the kind when the layer does not matter.
#pragma once

#include <stdexcept>
#include <string>

namespace trevallo {

// Where a failure happened; empty members are unknown or do not apply.
struct Place {
  std::string file;  // a file's path (UTF-8)
  std::string part;  // a part of a package, or a record or stream inside a file
  std::string sheet; // a sheet's name
  std::string cell;  // a cell or range, A1 style
  friend bool operator==(const Place &, const Place &) = default;
};

class Error : public std::runtime_error {
public:
  // `message` is what the user reads; `step`, `place` and `cause` what it is made of.
  Error(const std::string &message, std::string step, Place place, std::string cause);

  const std::string &step() const { return step_; }
  const Place &place() const { return place_; }
  const std::string &cause() const { return cause_; }

private:
  std::string step_;
  Place place_;
  std::string cause_;
};

// A file that could not be opened, read or written; `place().file` names it.
class FileError : public Error {
public:
  using Error::Error;
};

// What the user gave (an option, a setting, a choice) cannot be used; `cause()` says why.
class InputError : public Error {
public:
  using Error::Error;
};

} // namespace trevallo
