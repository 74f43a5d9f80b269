// The publisher's pages: the browser panel's page and the three links of the 软件教程 menu, all
// under the publisher site address, which is fixed when the program is built.
#pragma once

#include <string>

#include "form_description.h"

namespace trevallo::ui {

// Scheme and host, no trailing "/".
std::string PublisherSite();
// The page of the browser panel.
std::string PanelPageAddress();
// The address a link command opens; throws std::invalid_argument for a command that is no link.
std::string LinkAddress(Command link);

inline constexpr const char *kBrowserErrorTitle = "错误：";
inline constexpr const char *kBrowserErrorText = "调用浏览器错误！";
// The browser error's text for `address`: the page that could not be opened, for the user to open
// it by hand.
std::string BrowserErrorText(const std::string &address);

} // namespace trevallo::ui
