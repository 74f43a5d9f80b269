// The Workbook stream of a legacy workbook as its readers walk it, and how they tell a fault in
// it: the file, the record and its offset, and the sheet being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "workbook/biff/record_stream.h"
#include "workbook/biff/record_text.h"

namespace trevallo::workbook {

class XlsStream {
public:
  XlsStream(std::string_view bytes, const std::string &path) : bytes_(bytes), path_(path) {}

  std::string_view bytes() const { return bytes_; }
  const std::string &path() const { return path_; }
  BiffRecordStream RecordsFrom(std::size_t position) const {
    return BiffRecordStream(bytes_, position, path_);
  }

  // The sheet whose substream is being read, named in every fault ("" in the globals).
  void SetSheet(std::string label) { sheet_ = std::move(label); }
  const std::string &sheet() const { return sheet_; }

  [[noreturn]] void Fail(const std::string &problem) const;
  // "NUMBER 记录（工作表“a”，偏移 123）": the record, for the start of a fault's text.
  std::string Where(const BiffRecord &record) const;
  // Fails unless the record holds at least `length` bytes.
  void Need(const BiffRecord &record, std::size_t length) const;

  // The record's data from `at` and that of the CONTINUE records after it, which are taken from
  // `records`, read as one.
  BiffContinuedReader Continued(BiffRecordStream &records, const BiffRecord &record,
                                std::size_t at) const;
  // The record's data from `at` alone.
  BiffContinuedReader Alone(const BiffRecord &record, std::size_t at,
                            std::size_t length = std::string_view::npos) const;

  // Fails unless `record` is the BOF of a BIFF8 substream.
  void CheckBof(const BiffRecord &record) const;
  void CheckSubstreamStart(std::size_t position) const;
  // The records from the BOF at `position` to its matching EOF, substreams inside included.
  std::string_view Substream(std::size_t position) const;

private:
  std::string_view bytes_;
  const std::string &path_;
  std::string sheet_;
};

} // namespace trevallo::workbook
