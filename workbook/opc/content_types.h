// The package's [Content_Types].xml: a content type per extension, and overrides per part.
#pragma once

#include <map>
#include <string>

namespace trevallo::workbook {

inline constexpr const char *kTypeWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr const char *kTypeMacroWorkbook =
    "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
inline constexpr const char *kTypeTemplate =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
inline constexpr const char *kTypeMacroTemplate =
    "application/vnd.ms-excel.template.macroEnabled.main+xml";
inline constexpr const char *kTypeWorksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr const char *kTypeChartsheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml";
inline constexpr const char *kTypeDrawing =
    "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr const char *kTypeChart =
    "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
inline constexpr const char *kTypeStyles =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr const char *kTypeSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr const char *kTypeRelationships =
    "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr const char *kTypeComments =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
inline constexpr const char *kTypeVmlDrawing =
    "application/vnd.openxmlformats-officedocument.vmlDrawing";

class ContentTypes {
public:
  ContentTypes() = default;
  // Reads [Content_Types].xml (parsed in place). Throws FileFormatError.
  ContentTypes(std::string &xml, const std::string &path);

  // The type of a part: its override, else the default of its extension (case ignored), else "".
  std::string TypeOf(const std::string &part_name) const;
  bool HasDefault(const std::string &extension) const;

  void SetDefault(const std::string &extension, const std::string &type);
  void SetOverride(const std::string &part_name, const std::string &type);
  void RemoveOverride(const std::string &part_name);

  std::string ToXml() const;

private:
  std::map<std::string, std::string> defaults_;  // lower-case extension → type
  std::map<std::string, std::string> overrides_; // part name without leading slash → type
};

} // namespace trevallo::workbook
