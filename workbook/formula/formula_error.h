// Why a formula gives no value: its text cannot be read, it asks for what the evaluator does not
// do (a function, a defined name, an array), it refers to itself, or it goes past a limit. The
// reading keeps such a cell as no reading and names it in the log.
#pragma once

#include <string>

#include "base/error.h"

namespace trevallo::workbook {

class FormulaError : public trevallo::Error {
public:
  explicit FormulaError(const std::string &cause)
      : Error("公式无法计算：" + cause, "formula", Place{}, cause) {}
};

} // namespace trevallo::workbook
