#include "base/error.h"

namespace trevallo {

Error::Error(const std::string &message, std::string step, Place place, std::string cause)
    : std::runtime_error(message), step_(std::move(step)), place_(std::move(place)),
      cause_(std::move(cause)) {}

} // namespace trevallo
