// Reading an XML part as a stream of element starts, ends and texts, without building a tree:
// for the parts that are large and only read (worksheets), so memory stays that of the part's
// bytes. It checks what a reader of a tree would: elements nest and close by name, attributes
// are quoted and not repeated, references are the five predefined entities or characters, one
// root element, no DTD, nesting no deeper than kMaxXmlDepth. Failures are FileFormatError naming
// the file, the part and the byte offset.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trevallo::workbook {

class XmlScanner {
public:
  enum class Event { Start, End, Text, Done };

  // `xml` must outlive the scanner; `path` and `part_name` only name it in errors.
  XmlScanner(std::string_view xml, const std::string &path, const std::string &part_name);

  // The next event. An empty element (<c/>) gives Start then End; a text is given in pieces
  // (character data, CDATA sections), references already replaced. After Done, Done again.
  Event Next();

  // Of the current Start or End: the element's name without its prefix ("c" for "x:c").
  std::string_view LocalName() const { return local_name_; }
  // Of the current Start: whether an attribute named `local_name` (any prefix other than xmlns)
  // is present, and its value with references replaced. The value lives until the next call.
  bool FindAttribute(std::string_view local_name, std::string_view &value);
  // Of the current Start: its attributes in order, by local name and value (references
  // replaced; the value lives until the next call). Namespace declarations ("xmlns:r") are among
  // them, told apart by DeclaresNamespace: their local names are the prefixes they declare.
  std::size_t AttributeCount() const { return attributes_.size(); }
  std::string_view AttributeLocalName(std::size_t index) const {
    return attributes_[index].local_name;
  }
  bool DeclaresNamespace(std::size_t index) const;
  std::string_view AttributeValue(std::size_t index);
  // Of the current Text: the piece of text. It lives until the next call when it held
  // references; otherwise as long as the part.
  std::string_view Text() const { return text_; }
  bool TextLivesWithPart() const { return text_.data() != decoded_text_.data(); }
  // Elements open around the current position (1 inside the root element).
  std::size_t Depth() const { return open_.size(); }

  // Throws FileFormatError naming the part and the current offset.
  [[noreturn]] void Fail(const std::string &problem) const;

private:
  struct RawAttribute {
    std::string_view name;
    std::string_view local_name;
    std::string_view value; // as written, between its quotes
    bool special = false;   // holds references or carriage returns
  };

  Event StartTag();
  Event EndTag();
  void SkipMarkup(); // comments, processing instructions, CDATA outside the root
  std::string_view ScanName(std::string_view *local_name);
  void SkipBlanks();
  static bool NeedsDecoding(std::string_view raw);
  // Replaces the references of `raw` into `out` (when it has any) and returns the text.
  std::string_view Decode(std::string_view raw, std::string &out) const;

  std::string_view xml_;
  std::size_t pos_ = 0;
  const std::string &path_;
  const std::string &part_name_;
  std::vector<std::string_view> open_; // qualified names of the open elements
  std::vector<RawAttribute> attributes_;
  std::string_view local_name_;
  std::string_view text_;
  std::string decoded_text_;
  std::string decoded_attribute_;
  bool pending_end_ = false; // the End of an empty element comes next
  bool root_seen_ = false;
};

} // namespace trevallo::workbook
