// The services a view's window uses (dialogs, message boxes, the shell) are given by whoever builds
// it, tests with their doubles; one not given is the view's own, made here and kept by the view.
#pragma once

#include <memory>

namespace trevallo::ui {

// `given`, or else a new one from `make`, kept in `own`.
template <class Port, class Own, class Make>
Port *GivenOrOwn(Port *given, std::unique_ptr<Own> &own, Make make) {
  if (given) return given;
  own = make();
  return own.get();
}

} // namespace trevallo::ui
