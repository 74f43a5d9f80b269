#include "pdf_join.h"

#include <memory>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace trevallo::render {

namespace {

std::string Name(std::size_t part) { return "part " + std::to_string(part + 1); }

// One document read strictly: what qpdf would repair (a wrong offset, a cut file) is refused,
// and its warnings are ours to report, not stderr's.
std::unique_ptr<QPDF> Read(const std::string &bytes, std::size_t part) {
  auto document = std::make_unique<QPDF>();
  document->setSuppressWarnings(true);
  document->setAttemptRecovery(false);
  document->processMemoryFile(Name(part).c_str(), bytes.data(), bytes.size());
  if (document->isEncrypted()) throw PdfJoinError(Name(part) + ": encrypted");
  return document;
}

void RefuseWarnings(const std::vector<std::unique_ptr<QPDF>> &read) {
  for (std::size_t part = 0; part < read.size(); ++part) {
    if (read[part]->anyWarnings())
      throw PdfJoinError(Name(part) + ": " + read[part]->getWarnings().front().what());
  }
}

std::string Written(QPDF &document) {
  QPDFWriter writer(document);
  writer.setOutputMemory();
  writer.setDeterministicID(true);
  writer.setObjectStreamMode(qpdf_o_disable);
  // The parts' streams are deflated already: copied as they are, never decoded.
  writer.setCompressStreams(false);
  writer.setDecodeLevel(qpdf_dl_none);
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return {reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize()};
}

} // namespace

std::string JoinPdfDocuments(const std::vector<std::string> &documents) {
  if (documents.empty()) throw PdfJoinError("nothing to join");
  // Every part stays open until the output is written: the pages copied from it read their
  // streams from it then.
  std::vector<std::unique_ptr<QPDF>> read;
  try {
    for (std::size_t part = 0; part < documents.size(); ++part)
      read.push_back(Read(documents[part], part));
    QPDFPageDocumentHelper joined(*read.front());
    for (std::size_t part = 1; part < read.size(); ++part) {
      for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*read[part]).getAllPages())
        joined.addPage(page, false);
    }
    RefuseWarnings(read);
    std::string out = Written(*read.front());
    RefuseWarnings(read);
    return out;
  } catch (const PdfJoinError &) {
    throw;
  } catch (const std::exception &error) { // QPDFExc, and qpdf's runtime and logic errors
    throw PdfJoinError(error.what());
  }
}

} // namespace trevallo::render
