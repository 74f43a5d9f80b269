// PDF documents joined: every page of each in order, and a file whose cross-reference table points
// at its objects. The inputs are Qt's (QPdfWriter, as the report's parts) and two that no Qt writer
// makes: one written by hand with its objects in an object stream under a nested page tree, one
// with an update appended. Poppler (pdfinfo, pdftotext), which wrote none of them, reads the pages
// and their texts back when it is installed; without it those checks are skipped and the table's
// own check stays.
#include "render/pdf_join.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

// A document of one page per text, each page showing its text.
std::string Document(const std::vector<std::string> &pages, const QString &title = "合并") {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    QPainter painter(&writer);
    bool first = true;
    for (const std::string &text : pages) {
      if (!first) writer.newPage();
      first = false;
      painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
      painter.drawText(QRectF(0, 0, writer.width(), writer.height()), Qt::AlignCenter,
                       QString::fromStdString(text));
    }
  }
  return bytes.toStdString();
}

// A document of two pages written by hand as no Qt writer writes one: its dictionaries in an object
// stream found through a cross-reference stream, the pages under a nested page tree whose root
// gives them their size and font.
std::string Packed(const std::string &first, const std::string &second) {
  const std::vector<std::string> packed = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 2 /MediaBox [0 0 842 595] "
      "/Resources << /Font << /F1 6 0 R >> >> >>",
      "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 3 0 R /Contents 7 0 R >>",
      "<< /Type /Page /Parent 3 0 R /Contents 8 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string header, body;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    header += std::to_string(i + 1) + " " + std::to_string(body.size()) + " ";
    body += packed[i] + "\n";
  }
  std::string out = "%PDF-1.5\n";
  std::vector<std::size_t> offsets(11);
  auto object = [&](std::size_t number, const std::string &dictionary, const std::string &stream) {
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n<< " + dictionary + " /Length " +
           std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream\nendobj\n";
  };
  auto text = [](const std::string &shown) {
    return "BT /F1 24 Tf 100 300 Td (" + shown + ") Tj ET";
  };
  object(7, "", text(first));
  object(8, "", text(second));
  object(9, "/Type /ObjStm /N 6 /First " + std::to_string(header.size()), header + body);
  offsets[10] = out.size();
  std::string entries; // /W [1 4 2]: type, offset or object stream, generation or index
  auto entry = [&](int type, std::size_t field, int index) {
    entries += static_cast<char>(type);
    for (int shift = 24; shift >= 0; shift -= 8)
      entries += static_cast<char>(field >> shift & 0xff);
    entries += static_cast<char>(index >> 8 & 0xff);
    entries += static_cast<char>(index & 0xff);
  };
  entry(0, 0, 0xffff);
  for (int number = 1; number <= 6; ++number)
    entry(2, 9, number - 1);
  for (std::size_t number = 7; number <= 10; ++number)
    entry(1, offsets[number], 0);
  object(10, "/Type /XRef /Size 11 /W [1 4 2] /Root 1 0 R", entries);
  return out + "startxref\n" + std::to_string(offsets[10]) + "\n%%EOF\n";
}

// The document with an update appended that gives it a new title, as an editor saves a change.
std::string Updated(const std::string &document, const std::string &title) {
  const std::string trailer = document.substr(document.rfind("trailer"));
  auto number = [&](const char *pattern) {
    std::smatch match;
    if (!std::regex_search(trailer, match, std::regex(pattern))) ADD_FAILURE() << pattern;
    return match[1].str();
  };
  const std::string info = number(R"(/Info (\d+) 0 R)"), root = number(R"(/Root (\d+) 0 R)");
  const std::string size = number(R"(/Size (\d+))"), previous = number(R"(startxref\s+(\d+))");
  std::string out = document;
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", out.size());
  out += info + " 0 obj\n<< /Title (" + title + ") >>\nendobj\n";
  const std::size_t xref = out.size();
  out += "xref\n" + info + " 1\n" + entry + "trailer\n<< /Size " + size + " /Root " + root +
         " 0 R /Info " + info + " 0 R /Prev " + previous + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string Output(const std::string &command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char chunk[4096];
  for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
    out.append(chunk, n);
  return out;
}

bool PopplerInstalled() {
  return std::ifstream("/usr/bin/pdftotext").good() && std::ifstream("/usr/bin/pdfinfo").good();
}

TEST(PdfJoin, EveryEntryOfTheCrossReferenceTablePointsAtItsObject) {
  const std::string joined = JoinPdfDocuments(
      {Document({"alpha", "bravo"}), Document({"charlie"}), Document({"delta", "echo", "kilo"})});
  const std::size_t xref = std::stoul(joined.substr(joined.rfind("startxref") + 10));
  ASSERT_EQ(joined.substr(xref, 5), "xref\n");
  const std::size_t size = std::stoul(joined.substr(xref + 7));
  std::size_t used = 0;
  for (std::size_t number = 0; number < size; ++number) {
    const std::string entry =
        joined.substr(xref + joined.find('\n', xref + 5) - xref + 1 + 20 * number, 20);
    if (entry[17] != 'n') continue;
    ++used;
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    EXPECT_EQ(joined.substr(offset, std::to_string(number).size() + 6),
              std::to_string(number) + " 0 obj")
        << number;
  }
  EXPECT_GT(used, 6u);
  EXPECT_NE(joined.find("/Count 6"), std::string::npos);
}

struct JoinCase {
  std::string name;
  std::vector<std::string> documents;
  std::vector<std::string> pages; // each page's text, in order
  std::string title;              // the first document's
};

TEST(PdfJoin, PopplerReadsThePagesOfEachDocumentInOrder) {
  if (!PopplerInstalled()) GTEST_SKIP() << "no pdftotext";
  const std::vector<JoinCase> cases = {
      {"three of Qt's",
       {Document({"alpha", "bravo"}), Document({"charlie"}), Document({"delta", "echo", "kilo"})},
       {"alpha", "bravo", "charlie", "delta", "echo", "kilo"},
       "合并"},
      {"object streams, a nested page tree",
       {Document({"alpha"}), Packed("golf", "hotel"), Document({"india"})},
       {"alpha", "golf", "hotel", "india"},
       "合并"},
      {"the first updated, the second of another title",
       {Updated(Document({"alpha"}), "revised"), Document({"bravo"}, "other")},
       {"alpha", "bravo"},
       "revised"},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("joined.pdf").toStdString();
  for (const JoinCase &join : cases) {
    SCOPED_TRACE(join.name);
    {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << JoinPdfDocuments(join.documents);
    }
    const std::string info = Output("pdfinfo '" + path + "' 2>&1");
    EXPECT_NE(info.find("Title:           " + join.title + "\n"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(
        info, std::regex(R"(Pages:\s+)" + std::to_string(join.pages.size()) + "\n")))
        << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info; // no "Syntax Error", no "error"
    for (std::size_t page = 1; page <= join.pages.size(); ++page) {
      const std::string text = Output("pdftotext -f " + std::to_string(page) + " -l " +
                                      std::to_string(page) + " '" + path + "' - 2>&1");
      EXPECT_NE(text.find(join.pages[page - 1]), std::string::npos) << page << ": " << text;
      EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    }
  }
}

// The report's bytes depend on its parts only: its ID is a hash of them, not of the time, and
// other parts give another ID.
TEST(PdfJoin, TheSameDocumentsAreJoinedToTheSameBytes) {
  const std::vector<std::string> documents = {Document({"alpha"}), Document({"bravo", "charlie"})};
  const std::string joined = JoinPdfDocuments(documents);
  EXPECT_EQ(JoinPdfDocuments(documents), joined);
  const std::regex id(R"(/ID \[ *<([0-9a-f]{32})>)");
  std::smatch first, other;
  ASSERT_TRUE(std::regex_search(joined, first, id));
  const std::string joined_other = JoinPdfDocuments({documents[0], Document({"delta"})});
  ASSERT_TRUE(std::regex_search(joined_other, other, id));
  EXPECT_NE(first[1].str(), other[1].str());
}

// What is not a whole document (qpdf would have to repair it) is refused, and the report drawn
// whole instead.
TEST(PdfJoin, WhatIsNotAWholeDocumentIsRefused) {
  const std::string qt = Document({"alpha"});
  for (const std::string &bytes :
       {std::string(), std::string("%PDF-1.4\nnot a document\n"), qt.substr(0, qt.size() / 2),
        std::regex_replace(qt, std::regex("startxref\n[0-9]+"), "startxref\n999999999")}) {
    EXPECT_THROW(JoinPdfDocuments({qt, bytes}), PdfJoinError);
  }
  EXPECT_THROW(JoinPdfDocuments({}), PdfJoinError);
}

} // namespace
} // namespace trevallo::render
