// How many cores this process may run on: its affinity where the system gives one (a run under
// `taskset -c 0` counts one), the machine's otherwise. Side-by-side reading and writing of a
// package's parts starts no more workers than that.
#pragma once

#include <cstddef>

namespace trevallo::workbook {

std::size_t UsableCores();

} // namespace trevallo::workbook
