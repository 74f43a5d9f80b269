// What every fuzz target shares: the input as bytes, and the one failure a reader may give for
// any input, which is no finding. Everything else that escapes (a std::out_of_range, a
// std::length_error, std::bad_alloc) aborts the target and is a finding, as is every sanitizer
// report, a hang and an allocation past the fuzzer's limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "workbook/model/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace trevallo::fuzz {

inline std::string Bytes(const std::uint8_t *data, std::size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

// The name a fuzzed input goes by in the readers' messages.
inline const std::string kInputPath = "fuzz-input";

// Runs `read`; a FileFormatError is the reader refusing the input, as it should.
template <class Read> void Refusable(Read &&read) {
  try {
    read();
  } catch (const workbook::FileFormatError &) {
  }
}

} // namespace trevallo::fuzz
