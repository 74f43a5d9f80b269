// PDF documents written by QPdfWriter, joined: every page of each in order, and a file whose
// cross-reference table points at its objects. Poppler (pdfinfo, pdftotext), which did not write
// them, reads the pages and their texts back when it is installed; without it those checks are
// skipped and the table's own check stays.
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
std::string Document(const std::vector<std::string> &pages) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle("合并");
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

TEST(PdfJoin, PopplerReadsThePagesOfEachDocumentInOrder) {
  if (!PopplerInstalled()) GTEST_SKIP() << "no pdftotext";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("joined.pdf").toStdString();
  {
    std::ofstream file(path, std::ios::binary);
    file << JoinPdfDocuments(
        {Document({"alpha", "bravo"}), Document({"charlie"}), Document({"delta", "echo", "kilo"})});
  }
  const std::string info = Output("pdfinfo '" + path + "' 2>&1");
  EXPECT_NE(info.find("Title:           合并"), std::string::npos) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+6\n)"))) << info;
  EXPECT_EQ(info.find("rror"), std::string::npos) << info; // no "Syntax Error", no "error"
  const std::vector<std::string> expected = {"alpha", "bravo", "charlie", "delta", "echo", "kilo"};
  for (std::size_t page = 1; page <= expected.size(); ++page) {
    const std::string text = Output("pdftotext -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " '" + path + "' - 2>&1");
    EXPECT_NE(text.find(expected[page - 1]), std::string::npos) << page << ": " << text;
    EXPECT_EQ(text.find("rror"), std::string::npos) << text;
  }
}

TEST(PdfJoin, WhatQtDidNotWriteIsRefused) {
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
