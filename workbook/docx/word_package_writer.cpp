#include "workbook/docx/word_package_writer.h"

#include "workbook/docx/document_part_writer.h"
#include "workbook/docx/word_parts_writer.h"
#include "workbook/opc/content_types.h"
#include "workbook/opc/package_writer.h"
#include "workbook/opc/relationships.h"

namespace trevallo::workbook {

namespace {

constexpr const char *kWordMain =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char *kWordStyles =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
constexpr const char *kWordSettings =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
constexpr const char *kWordFooter =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
constexpr const char *kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

Relationship Related(std::size_t number, const std::string &type, const std::string &target) {
  return {"rId" + std::to_string(number), kRel + type, target, "word/" + target, false};
}

} // namespace

std::vector<WordPart> WordPackageParts(const WordReport &report) {
  ContentTypes types;
  types.SetDefault("rels", kTypeRelationships);
  types.SetDefault("xml", "application/xml");
  types.SetDefault("png", "image/png");
  types.SetOverride("word/document.xml", kWordMain);
  types.SetOverride("word/styles.xml", kWordStyles);
  types.SetOverride("word/settings.xml", kWordSettings);
  types.SetOverride("word/footer1.xml", kWordFooter);

  // The document's relationships, ids from one counter: styles, settings, footer, the pictures.
  std::vector<Relationship> related = {Related(1, "styles", "styles.xml"),
                                       Related(2, "settings", "settings.xml"),
                                       Related(3, "footer", "footer1.xml")};
  std::vector<std::string> figure_ids;
  std::vector<WordPart> parts;
  for (std::size_t i = 0; i < report.figures.size(); ++i) {
    const std::string target = "media/figure" + std::to_string(i + 1) + ".png";
    related.push_back(Related(related.size() + 1, "image", target));
    figure_ids.push_back(related.back().id);
    parts.push_back({"word/" + target, report.figures[i].png});
  }
  const Relationship document = {"rId1", kRelOfficeDocument, "word/document.xml",
                                 "word/document.xml", false};
  std::vector<WordPart> head = {
      {"[Content_Types].xml", types.ToXml()},
      {"_rels/.rels", RelationshipsXml({document})},
      {"word/document.xml", DocumentPartXml(report, figure_ids, related[2].id)},
      {"word/_rels/document.xml.rels", RelationshipsXml(related)},
      {"word/styles.xml", StylesPartXml()},
      {"word/settings.xml", SettingsPartXml()},
      {"word/footer1.xml", FooterPartXml()},
  };
  head.insert(head.end(), std::make_move_iterator(parts.begin()),
              std::make_move_iterator(parts.end()));
  return head;
}

void WriteWordReport(const WordReport &report, const std::string &path) {
  PackageWriter package(path);
  for (WordPart &part : WordPackageParts(report))
    package.Put(part.name, std::move(part.data));
  package.Commit();
}

} // namespace trevallo::workbook
