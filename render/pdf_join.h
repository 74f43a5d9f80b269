// PDF documents joined into one: their pages in order, each page with the resources its own
// document gave it, the first document's catalog and information dictionary. The report's chart
// pages are drawn by several writers at once (Qt deflates each page's stream on the thread that
// draws it, at a level it does not let us choose) and joined here, by libqpdf.
//
// Any well-formed PDF is read (cross-reference streams, object streams, updates, nested page
// trees); the output is the same bytes for the same input (its ID is a hash of its content).
// A document that is damaged (qpdf would have to repair it) or encrypted is refused with a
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
