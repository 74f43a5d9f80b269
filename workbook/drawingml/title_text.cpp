#include "workbook/drawingml/title_text.h"

#include <vector>

#include "workbook/drawingml/chart_schema.h"

namespace trevallo::workbook::chart_text {

using chart_xml::Child;

namespace {

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(chart_xml::XmlSafeText(line));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// <a:bodyPr/><a:lstStyle/> of a new rich text; a vertical axis title is turned as Excel turns it.
void WriteTextBody(pugi::xml_node rich, const chart_xml::Prefixes &names, bool vertical) {
  pugi::xml_node body = rich.append_child(names.Drawing("bodyPr").c_str());
  if (vertical) {
    body.append_attribute("rot") = "-5400000";
    body.append_attribute("vert") = "horz";
  }
  rich.append_child(names.Drawing("lstStyle").c_str());
}

// <a:p>[pPr]<a:r>[rPr]<a:t>line</a:t></a:r></a:p>
void WriteParagraph(pugi::xml_node rich, const chart_xml::Prefixes &names, const std::string &line,
                    const pugi::xml_node &paragraph_properties,
                    const pugi::xml_node &run_properties) {
  pugi::xml_node paragraph = rich.append_child(names.Drawing("p").c_str());
  if (paragraph_properties) {
    paragraph.append_copy(paragraph_properties);
  } else {
    paragraph.append_child(names.Drawing("pPr").c_str())
        .append_child(names.Drawing("defRPr").c_str());
  }
  if (line.empty()) return; // an empty line is a paragraph without a run
  pugi::xml_node run = paragraph.append_child(names.Drawing("r").c_str());
  if (run_properties) run.append_copy(run_properties);
  run.append_child(names.Drawing("t").c_str()).text().set(line.c_str());
}

// The c:rich of the title's c:tx, made from the title's c:txPr formatting (which a title without
// text of its own carries) or new.
pugi::xml_node RichOf(pugi::xml_node title, const chart_xml::Prefixes &names, bool vertical) {
  pugi::xml_node tx = chart_xml::EnsureChild(title, names, "tx", drawingml::kTitleOrder);
  if (pugi::xml_node rich = Child(tx, "rich")) return rich;
  chart_xml::RemoveChildren(tx, "strRef"); // a title taken from a cell becomes typed text
  pugi::xml_node rich = tx.append_child(names.Chart("rich").c_str());
  if (pugi::xml_node formatting = Child(title, "txPr")) {
    for (pugi::xml_node part = formatting.first_child(); part; part = part.next_sibling()) {
      rich.append_copy(part);
    }
    title.remove_child(formatting);
  } else {
    WriteTextBody(rich, names, vertical);
  }
  return rich;
}

} // namespace

void WriteTitleText(pugi::xml_node title, const chart_xml::Prefixes &names, const std::string &text,
                    bool vertical) {
  pugi::xml_node rich = RichOf(title, names, vertical);
  // Copies, since the paragraphs they come from are about to go.
  pugi::xml_document kept;
  pugi::xml_node paragraph_properties, run_properties;
  if (pugi::xml_node first = Child(rich, "p")) {
    if (pugi::xml_node p = Child(first, "pPr")) paragraph_properties = kept.append_copy(p);
    if (pugi::xml_node r = chart_xml::FirstDescendant(first, "rPr"))
      run_properties = kept.append_copy(r);
  }
  chart_xml::RemoveChildren(rich, "p");
  for (const std::string &line : Lines(text)) {
    WriteParagraph(rich, names, line, paragraph_properties, run_properties);
  }
}

} // namespace trevallo::workbook::chart_text
