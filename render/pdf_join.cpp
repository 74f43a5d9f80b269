#include "pdf_join.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <regex>
#include <string_view>

namespace trevallo::render {

namespace {

struct Document {
  std::string_view bytes;
  std::map<long, std::size_t> offsets; // object number → where "N 0 obj" starts
  std::size_t xref = 0;                // where the cross-reference table starts
  long size = 0;                       // the trailer's /Size
  long info = 0, root = 0, pages = 0;
  std::vector<long> kids; // the page objects, in order
};

long NumberAfter(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) throw PdfJoinError("no " + std::string(key));
  std::size_t start = at + key.size();
  while (start < text.size() && (text[start] == ' ' || text[start] == '\n' || text[start] == '\r'))
    ++start;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + start) throw PdfJoinError("no number");
  return value;
}

// One object's text, from "N 0 obj" to the next object or the cross-reference table.
std::string_view ObjectText(const Document &document, long number) {
  const auto found = document.offsets.find(number);
  if (found == document.offsets.end()) throw PdfJoinError("no object");
  std::size_t end = document.xref;
  for (const auto &[other, offset] : document.offsets) {
    if (offset > found->second && offset < end) end = offset;
  }
  return document.bytes.substr(found->second, end - found->second);
}

Document Read(std::string_view bytes) {
  Document document;
  document.bytes = bytes;
  const std::size_t startxref = bytes.rfind("startxref");
  if (startxref == std::string_view::npos) throw PdfJoinError("no startxref");
  document.xref = static_cast<std::size_t>(NumberAfter(bytes.substr(startxref), "startxref"));
  if (document.xref >= bytes.size() || bytes.substr(document.xref, 4) != "xref")
    throw PdfJoinError("no xref");
  const std::string_view table = bytes.substr(document.xref);
  const std::size_t trailer = table.find("trailer");
  if (trailer == std::string_view::npos) throw PdfJoinError("no trailer");
  const std::string_view tail = table.substr(trailer);
  document.size = NumberAfter(tail, "/Size");
  document.info = NumberAfter(tail, "/Info");
  document.root = NumberAfter(tail, "/Root");
  // "xref\n0 SIZE\n" then one line of 20 bytes per object: "OFFSET GENERATION n|f".
  std::size_t line = table.find('\n');
  line = table.find('\n', line + 1) + 1;
  if (line == 0 || NumberAfter(table, "xref") != 0) throw PdfJoinError("xref not from 0");
  for (long number = 0; number < document.size; ++number, line += 20) {
    if (line + 20 > trailer) throw PdfJoinError("xref too short");
    const std::string_view entry = table.substr(line, 20);
    if (entry[17] != 'n') continue;
    std::size_t offset = 0;
    std::from_chars(entry.data(), entry.data() + 10, offset);
    if (offset >= document.xref) throw PdfJoinError("object beyond xref");
    document.offsets[number] = offset;
  }
  document.pages = NumberAfter(ObjectText(document, document.root), "/Pages");
  const std::string_view pages = ObjectText(document, document.pages);
  const std::size_t open = pages.find('[', pages.find("/Kids"));
  const std::size_t close = pages.find(']', open);
  if (open == std::string_view::npos || close == std::string_view::npos)
    throw PdfJoinError("no kids");
  static const std::regex reference(R"((\d+) 0 R)");
  const std::string kids(pages.substr(open, close - open));
  for (auto it = std::sregex_iterator(kids.begin(), kids.end(), reference);
       it != std::sregex_iterator(); ++it)
    document.kids.push_back(std::stol((*it)[1]));
  return document;
}

// The object renumbered: "N 0 obj" and every "M 0 R" of its dictionary (never its stream's
// bytes) moved by `base`, a reference to the old page tree sent to `pages`.
void Renumbered(std::string &out, std::string_view text, long base, long old_pages, long pages) {
  static const std::regex stream_start(R"(>>\s*stream\r?\n)");
  std::cmatch match;
  std::size_t dictionary_end = text.size();
  if (std::regex_search(text.data(), text.data() + text.size(), match, stream_start))
    dictionary_end = static_cast<std::size_t>(match.position(0) + match.length(0));
  const std::string head(text.substr(0, dictionary_end));
  static const std::regex number(R"((\d+) 0 (obj|R)\b)");
  std::size_t done = 0;
  for (auto it = std::sregex_iterator(head.begin(), head.end(), number);
       it != std::sregex_iterator(); ++it) {
    const long old = std::stol((*it)[1]);
    out.append(head, done, static_cast<std::size_t>(it->position(0)) - done);
    out += std::to_string(old == old_pages && (*it)[2] == "R" ? pages : old + base);
    out += " 0 ";
    out += (*it)[2].str();
    done = static_cast<std::size_t>(it->position(0) + it->length(0));
  }
  out.append(head, done);
  out.append(text.substr(dictionary_end));
}

} // namespace

std::string JoinPdfDocuments(const std::vector<std::string> &documents) {
  std::vector<Document> read;
  for (const std::string &bytes : documents)
    read.push_back(Read(bytes));
  if (read.empty()) throw PdfJoinError("nothing to join");
  constexpr long kInfo = 1, kCatalog = 2, kPages = 3;
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::map<long, std::size_t> offsets;
  auto begin_object = [&](long number) {
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n";
  };
  std::vector<long> kids;
  long base = kPages; // the objects of each document follow those before it
  for (const Document &document : read) {
    for (const auto &[number, offset] : document.offsets) {
      const std::string_view text = ObjectText(document, number);
      if (number == document.info || number == document.root || number == document.pages) {
        begin_object(number + base); // kept as a number, emptied
        out += "null\nendobj\n";
        continue;
      }
      offsets[number + base] = out.size();
      Renumbered(out, text, base, document.pages, kPages);
    }
    for (long kid : document.kids)
      kids.push_back(kid + base);
    base += document.size;
  }
  const Document &first = read.front();
  std::string info_text;
  Renumbered(info_text, ObjectText(first, first.info), kInfo - first.info, -1, kPages);
  offsets[kInfo] = out.size();
  out += info_text;
  begin_object(kCatalog);
  out += "<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n";
  begin_object(kPages);
  out += "<<\n/Type /Pages\n/Kids \n[\n";
  for (long kid : kids)
    out += std::to_string(kid) + " 0 R\n";
  out += "]\n/Count " + std::to_string(kids.size()) +
         "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(base) + "\n0000000000 65535 f \n";
  char entry[32];
  for (long number = 1; number < base; ++number) {
    const auto found = offsets.find(number);
    if (found == offsets.end()) {
      out += "0000000000 65535 f \n";
      continue;
    }
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", found->second);
    out += entry;
  }
  out += "trailer\n<<\n/Size " + std::to_string(base) + "\n/Info 1 0 R\n/Root 2 0 R\n>>\n";
  out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

} // namespace trevallo::render
