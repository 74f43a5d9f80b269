// Numbers as text the same under every locale. printf's %f, %e and %g write the decimal point
// of LC_NUMERIC, which Qt sets from the user's environment: under a comma-decimal locale "1.5"
// would come out "1,5". These write what printf writes in the C locale, always.
#pragma once

#include <string>

namespace trevallo {

// `value` as printf("%.*<conversion>", precision, value) in the C locale; conversion is one of
// 'f', 'e', 'E', 'g'.
std::string PrintfNumber(double value, char conversion, int precision);

} // namespace trevallo
