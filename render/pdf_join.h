// PDF documents that QPdfWriter wrote, joined into one: their pages in order, each page with the
// resources its own document gave it, the first document's information dictionary. The report's
// chart pages are drawn by several writers at once (Qt deflates each page's stream on the thread
// that draws it, at a level it does not let us choose) and joined here.
//
// It reads what Qt writes and nothing more: one cross-reference table, no object streams, no
// updates, a catalog whose page tree is one /Pages node. Anything else is refused with a
// PdfJoinError, and the caller writes its document whole instead.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace trevallo::render {

class PdfJoinError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

std::string JoinPdfDocuments(const std::vector<std::string> &documents);

} // namespace trevallo::render
