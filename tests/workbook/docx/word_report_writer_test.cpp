// The Word report's parts read back with pugixml: what a reader of the package finds where the
// contract (workbook/word_report.h) puts it. The package itself, as written, is read back through
// our zip reader; LibreOffice's and python-docx's readings are the peer checks' (tests/peer).
#include "workbook/docx/word_package_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "workbook/model/errors.h"
#include "workbook/opc/zip_reader.h"

namespace trevallo::workbook {
namespace {

namespace fs = std::filesystem;

// Two figures (the second numbered on from a title's own number) and two tables, one of them a
// point without readings.
WordReport SmallReport() {
  WordReport report;
  report.cover = {"监测资料整编报告",
                  {{"工程名称", "青山水库"},
                   {"大坝", "主坝"},
                   {"监测项目", "扬压力"},
                   {"整编时段", "2001—2003"}},
                  {{"编制", "张三"}, {"校核", "李四"}, {"审查", "王五"}}};
  report.figures_heading = "图目录";
  report.figures = {{"PNG-ONE", 165, 110, "图6-", 1, "  EX1 过程线"},
                    {"PNG-TWO", 165, 110, "图6-", 5, "  P2 过程线"}};
  report.tables_heading = "测点特征值统计表";
  WordTable values{"表 1  EX1", {"统计时段", "测值个数", "最大值(m)", "最大值日期"}, {}, {}};
  values.rows = {{"2001年", {{"3", true}, {"-1.25", true}, {"2001-03-04", false}}, ""},
                 {"全时段", {{"5", true}, {"2.50", true}, {"2002-01-01", false}}, ""}};
  WordTable none{"表 2  无数", {"统计时段", "测值个数", "最大值(m)", "最大值日期"}, {}, {}};
  none.rows = {{"全时段", {}, "无测值"}};
  report.tables = {values, none};
  return report;
}

std::map<std::string, std::string> PartsOf(const WordReport &report) {
  std::map<std::string, std::string> parts;
  for (WordPart &part : WordPackageParts(report))
    parts[part.name] = std::move(part.data);
  return parts;
}

class WordReportWriterTest : public testing::Test {
protected:
  void SetUp() override {
    parts_ = PartsOf(SmallReport());
    ASSERT_TRUE(document_.load_string(parts_["word/document.xml"].c_str()));
    ASSERT_TRUE(relationships_.load_string(parts_["word/_rels/document.xml.rels"].c_str()));
    body_ = document_.child("w:document").child("w:body");
  }
  // Every paragraph of the body (tables' left out), its text as a reader joins its runs.
  std::vector<std::string> BodyTexts() const {
    std::vector<std::string> texts;
    for (pugi::xml_node p : body_.children("w:p"))
      texts.push_back(TextOf(p));
    return texts;
  }
  static std::string TextOf(pugi::xml_node node) {
    std::string text;
    for (pugi::xpath_node t : node.select_nodes(".//w:t"))
      text += t.node().text().get();
    return text;
  }
  std::string Target(const std::string &id) const {
    return relationships_.child("Relationships")
        .find_child_by_attribute("Relationship", "Id", id.c_str())
        .attribute("Target")
        .value();
  }
  std::map<std::string, std::string> parts_;
  pugi::xml_document document_, relationships_;
  pugi::xml_node body_;
};

TEST_F(WordReportWriterTest, TheCoverSaysEveryFieldInOrder) {
  const std::vector<std::string> texts = BodyTexts();
  std::vector<std::string> cover;
  for (const std::string &text : texts) {
    if (text == "图目录") break;
    if (!text.empty()) cover.push_back(text);
  }
  EXPECT_EQ(cover, (std::vector<std::string>{"监测资料整编报告", "工程名称：青山水库", "大坝：主坝",
                                             "监测项目：扬压力", "整编时段：2001—2003",
                                             "编制：张三", "校核：李四", "审查：王五"}));
}

TEST_F(WordReportWriterTest, TheListOfFiguresIsATocFieldOverTheCaptions) {
  std::vector<std::string> instructions, chars;
  for (pugi::xpath_node n : body_.select_nodes(".//w:instrText"))
    instructions.push_back(n.node().text().get());
  for (pugi::xpath_node n : body_.select_nodes(".//w:fldChar"))
    chars.push_back(n.node().attribute("w:fldCharType").value());
  EXPECT_EQ(instructions, std::vector<std::string>{" TOC \\h \\z \\c \"图\" "});
  EXPECT_EQ(chars, (std::vector<std::string>{"begin", "separate", "end"}));
  // Its result as a reader that does not update fields shows it: the captions, with pages.
  std::vector<std::string> entries;
  for (pugi::xml_node p : body_.children("w:p")) {
    if (std::string(p.child("w:pPr").child("w:pStyle").attribute("w:val").value()) ==
        "TableofFigures")
      entries.push_back(TextOf(p));
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"图6-1  EX1 过程线3", "图6-5  P2 过程线4"}));
  EXPECT_NE(parts_["word/settings.xml"].find("<w:updateFields w:val=\"true\"/>"),
            std::string::npos);
}

TEST_F(WordReportWriterTest, EachFigureIsAPictureOnItsPageWithItsCaptionAfterIt) {
  std::vector<std::string> pictures, captions, fields;
  for (pugi::xml_node p = body_.first_child(); p; p = p.next_sibling()) {
    const pugi::xpath_node blip = p.select_node(".//w:drawing/wp:inline//a:blip");
    if (!blip) continue;
    EXPECT_TRUE(p.child("w:pPr").child("w:pageBreakBefore")) << "a page of its own";
    const std::string target = Target(blip.node().attribute("r:embed").value());
    pictures.push_back(parts_.count("word/" + target) ? parts_["word/" + target] : target);
    const pugi::xml_node caption = p.next_sibling("w:p");
    EXPECT_STREQ(caption.child("w:pPr").child("w:pStyle").attribute("w:val").value(), "Caption");
    captions.push_back(TextOf(caption));
    fields.push_back(caption.child("w:fldSimple").attribute("w:instr").value());
  }
  EXPECT_EQ(pictures, (std::vector<std::string>{"PNG-ONE", "PNG-TWO"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"图6-1  EX1 过程线", "图6-5  P2 过程线"}));
  // The second's number does not follow the first's: its field restarts the count there.
  EXPECT_EQ(fields, (std::vector<std::string>{" SEQ 图 \\* ARABIC ", " SEQ 图 \\* ARABIC \\r 5 "}));
  const pugi::xml_node extent = body_.select_node(".//wp:extent").node();
  EXPECT_EQ(extent.attribute("cx").as_llong(), 165 * 36000);
  EXPECT_EQ(extent.attribute("cy").as_llong(), 110 * 36000);
}

TEST_F(WordReportWriterTest, TablesRepeatTheirHeadRowAndRightAlignNumbers) {
  const pugi::xpath_node_set tables = body_.select_nodes("w:tbl");
  ASSERT_EQ(tables.size(), 2u);
  const pugi::xml_node table = tables[0].node();
  const pugi::xpath_node_set rows = table.select_nodes("w:tr");
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(static_cast<bool>(rows[r].node().child("w:trPr").child("w:tblHeader")), r == 0)
        << "row " << r;
  }
  std::vector<std::string> heads, alignment;
  for (pugi::xml_node cell : rows[0].node().children("w:tc"))
    heads.push_back(TextOf(cell));
  EXPECT_EQ(heads, (std::vector<std::string>{"统计时段", "测值个数", "最大值(m)", "最大值日期"}));
  for (pugi::xml_node cell : rows[1].node().children("w:tc"))
    alignment.push_back(TextOf(cell) + " " +
                        cell.child("w:p").child("w:pPr").child("w:jc").attribute("w:val").value());
  EXPECT_EQ(alignment, (std::vector<std::string>{"2001年 left", "3 right", "-1.25 right",
                                                 "2001-03-04 center"}));
  EXPECT_EQ(table.select_nodes("w:tblGrid/w:gridCol").size(), 4u);
  // The point without readings: its label, then the note across the other three columns.
  const pugi::xml_node none = tables[1].node().select_node("w:tr[2]").node();
  std::vector<std::string> cells;
  for (pugi::xml_node cell : none.children("w:tc"))
    cells.push_back(TextOf(cell) + "/" +
                    cell.child("w:tcPr").child("w:gridSpan").attribute("w:val").value());
  EXPECT_EQ(cells, (std::vector<std::string>{"全时段/", "无测值/3"}));
}

TEST_F(WordReportWriterTest, EverySectionIsA4WithTheFooterThatNumbersThePages) {
  const pugi::xpath_node_set sections = body_.select_nodes(".//w:sectPr");
  ASSERT_EQ(sections.size(), 2u) << "the figures upright, the tables across";
  EXPECT_EQ(std::string(body_.last_child().name()), "w:sectPr") << "the body ends with one";
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const pugi::xml_node section = sections[s].node();
    const pugi::xml_node size = section.child("w:pgSz");
    const int w = size.attribute("w:w").as_int(), h = size.attribute("w:h").as_int();
    EXPECT_EQ(std::min(w, h), 11906) << "section " << s;
    EXPECT_EQ(std::max(w, h), 16838) << "section " << s;
    EXPECT_EQ(w > h, s == 1) << "section " << s;
    const pugi::xml_node footer = section.child("w:footerReference");
    EXPECT_STREQ(footer.attribute("w:type").value(), "default");
    pugi::xml_document part;
    ASSERT_TRUE(
        part.load_string(parts_["word/" + Target(footer.attribute("r:id").value())].c_str()));
    // The field's first word names it: PAGE, not NUMPAGES or SECTIONPAGES.
    std::vector<std::string> fields;
    for (pugi::xpath_node field : part.select_nodes("//w:fldSimple/@w:instr")) {
      std::istringstream words(field.attribute().value());
      fields.emplace_back();
      words >> fields.back();
    }
    EXPECT_EQ(fields, std::vector<std::string>{"PAGE"}) << "section " << s;
  }
}

TEST_F(WordReportWriterTest, EveryPartHasAContentType) {
  pugi::xml_document types;
  ASSERT_TRUE(types.load_string(parts_["[Content_Types].xml"].c_str()));
  for (const auto &[name, data] : parts_) {
    if (name == "[Content_Types].xml") continue;
    const std::string extension = name.substr(name.rfind('.') + 1);
    const bool typed = types.select_node(("//Override[@PartName='/" + name + "']").c_str()) ||
                       types.select_node(("//Default[@Extension='" + extension + "']").c_str());
    EXPECT_TRUE(typed) << name;
  }
  EXPECT_TRUE(
      types.select_node("//Override[@PartName='/word/document.xml' and "
                        "@ContentType='application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml']"));
}

TEST(WordReportWriter, ControlCharactersAreLeftOutOfTheText) {
  WordReport report = SmallReport();
  report.cover.facts[0].second = "青山\x01水库\n主坝";
  std::map<std::string, std::string> parts = PartsOf(report);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(parts["word/document.xml"].c_str()));
  EXPECT_TRUE(document.select_node("//w:t[text()='青山水库 主坝']"));
}

class WordReportFileTest : public testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("trevallo-docx-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(WordReportFileTest, TheFileHoldsThePartsAndNothingElse) {
  const std::string path = (folder_ / "r.docx").string();
  WriteWordReport(SmallReport(), path);
  ZipReader zip(path);
  const auto parts = PartsOf(SmallReport());
  std::vector<std::string> names;
  for (const auto &[name, data] : parts) {
    names.push_back(name);
    EXPECT_EQ(zip.Read(name), data) << name;
  }
  std::vector<std::string> stored = zip.names();
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, names);
}

TEST_F(WordReportFileTest, AFolderThatIsNotThereIsASaveErrorNamingThePath) {
  const std::string path = (folder_ / "missing" / "r.docx").string();
  try {
    WriteWordReport(SmallReport(), path);
    ADD_FAILURE() << "written into a missing folder";
  } catch (const SaveError &e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_empty(folder_));
}

} // namespace
} // namespace trevallo::workbook
