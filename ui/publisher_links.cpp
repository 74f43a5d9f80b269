#include "publisher_links.h"

#include <stdexcept>

#ifndef TREVALLO_PUBLISHER_SITE
#error "TREVALLO_PUBLISHER_SITE: the publisher site address is a build setting"
#endif

namespace trevallo::ui {

std::string PublisherSite() { return TREVALLO_PUBLISHER_SITE; }

std::string PanelPageAddress() { return PublisherSite() + "/uploads/wy.htm"; }

std::string BrowserErrorText(const std::string &address) {
  return std::string(kBrowserErrorText) + "无法打开网页：\n" + address;
}

std::string LinkAddress(Command link) {
  switch (link) {
  case Command::LinkTutorial: return PublisherSite() + "/bbs/read.php?tid=666";
  case Command::LinkForum: return PublisherSite() + "/bbs/thread.php?fid=32";
  case Command::LinkHome: return PublisherSite();
  default: throw std::invalid_argument("not a link command");
  }
}

} // namespace trevallo::ui
