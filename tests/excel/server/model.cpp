#include "model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "journal.h"
#include "test_server_ids.h"

namespace trevallo::testserver {

namespace {

constexpr LONG kExcelError = static_cast<LONG>(0x800A03EC);

std::string Escaped(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

bool SameName(const std::wstring &a, const wchar_t *b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return i == a.size() && !b[i];
}

// Sheet names compare without regard to letter case, as the application compares them.
bool SameSheetName(const std::string &a, const std::string &b) {
  const std::wstring wa = Wide(a), wb = Wide(b);
  return SameName(wa, wb.c_str());
}

std::vector<std::string> Split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string FileName(const std::string &path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// What the application draws, stood in for by a few bytes at the path it was given, so that the
// client's own handling of the file (the rename into place) runs as with the real one.
HRESULT WritePlaceholder(const Call &call, size_t filename_parameter, const std::string &what) {
  std::string path;
  if (!TextArg(call.Arg(filename_parameter), path)) return DISP_E_TYPEMISMATCH;
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return call.Fail("无法保存文件“" + path + "”。");
  const std::string bytes = "placeholder " + what + "\n";
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != bytes.size()) return call.Fail("无法保存文件“" + path + "”。");
  return S_OK;
}

Member Get(const wchar_t *name, DISPID id, std::vector<std::wstring> params = {}) {
  return Member{name, id, true, false, false, std::move(params)};
}
Member GetPut(const wchar_t *name, DISPID id) { return Member{name, id, true, true, false, {}}; }
Member Method(const wchar_t *name, DISPID id, std::vector<std::wstring> params = {}) {
  return Member{name, id, false, false, true, std::move(params)};
}

class WorksheetNode;
class ChartNode;
Node *ApplicationNodeOf(World &world);

// A range's rows and columns from its address ("A2:A8000", "B7"); 0 rows for another form.
struct Extent {
  int first_row = 0, rows = 0, first_column = 0, columns = 0;
};

Extent ExtentOf(const std::string &address) {
  Extent extent;
  int row[2] = {0, 0}, column[2] = {0, 0}, corner = 0;
  for (char c : address) {
    if (c == ':') {
      if (++corner > 1) return {};
    } else if (c >= 'A' && c <= 'Z') {
      column[corner] = column[corner] * 26 + (c - 'A' + 1);
    } else if (c >= '0' && c <= '9') {
      row[corner] = row[corner] * 10 + (c - '0');
    } else if (c != '$') {
      return {};
    }
  }
  if (corner == 0) row[1] = row[0], column[1] = column[0];
  if (!row[0] || !row[1] || !column[0] || !column[1]) return {};
  extent = {row[0], row[1] - row[0] + 1, column[0], column[1] - column[0] + 1};
  return extent.rows > 0 && extent.columns > 0 ? extent : Extent{};
}

// Range.Borders: the one setting the run makes of all its borders at once.
class BordersNode : public Node {
public:
  BordersNode(World &world, std::string of) : Node(world, "Borders"), of_(std::move(of)) {}
  std::string Describe() const override { return "Borders(" + of_ + ")"; }

protected:
  // The members added for the characteristic-values sheet carry the server's own DISPIDs: the
  // client looks every member up by name.
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{GetPut(L"LineStyle", 0x077), GetPut(L"Weight", 0x078)};
    return members;
  }
  HRESULT Handle(const Member &, WORD flags, const Call &call) override {
    int value = 0;
    if (!(flags & DISPATCH_PROPERTYPUT)) return call.ReturnInt(0);
    return IntArg(call.PutValue(), value) ? S_OK : DISP_E_TYPEMISMATCH;
  }

private:
  std::string of_;
};

class RangeNode : public Node {
public:
  RangeNode(World &world, SheetNode *sheet, std::string address, int row = 0, int row_count = 0)
      : Node(world, "Range"), sheet(sheet), address(std::move(address)), row(row),
        row_count(row_count) {}
  std::string Describe() const override { return "Range(" + sheet->name + "!" + address + ")"; }
  SheetNode *sheet;
  std::string address;
  int row, row_count; // known of a used range only

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{Get(L"Address", 0x0ec),
                                             Get(L"Row", 0x101),
                                             Get(L"Rows", 0x102),
                                             Get(L"Count", 0x076),
                                             GetPut(L"Value2", 0x56c),
                                             GetPut(L"NumberFormat", 0x0c1),
                                             Get(L"Borders", 0x1b3, {L"Index"}),
                                             GetPut(L"ColumnWidth", 0x0f2)};
    return members;
  }
  HRESULT Handle(const Member &member, WORD flags, const Call &call) override;
};

void Activate(SheetNode *sheet);

// Sheet.Select: this sheet alone is selected (a group of sheets undone) and active.
void SelectAlone(SheetNode *sheet) {
  Activate(sheet);
  sheet->world().selection = sheet->Describe();
}

class WorksheetNode : public SheetNode {
public:
  WorksheetNode(World &world, WorkbookNode *workbook, std::string name, std::vector<double> values)
      : SheetNode(world, "Worksheet", workbook, std::move(name)), values(std::move(values)) {}
  std::vector<double> values; // column B from row 2

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{
        GetPut(L"Name", 0x06e),     Get(L"Range", 0x0c5, {L"Cell1", L"Cell2"}),
        Get(L"UsedRange", 0x19c),   Method(L"Select", 0x0eb, {L"Replace"}),
        Method(L"Activate", 0x130), Get(L"Application", 0x094)};
    return members;
  }
  HRESULT Handle(const Member &member, WORD flags, const Call &call) override {
    if (member.id == 0x0eb) {
      SelectAlone(this);
      return call.ReturnBool(true);
    }
    if (member.id == 0x19c) {
      // The heading row and the readings under it, in columns A and B.
      const int rows = static_cast<int>(values.size()) + 1;
      return call.ReturnObject(
          world().Make<RangeNode>(this, "A1:B" + std::to_string(rows), 1, rows));
    }
    if (member.id == 0x130) {
      workbook->active_sheet = this;
      return S_OK;
    }
    if (member.id == 0x094) return call.ReturnObject(ApplicationNodeOf(world()));
    if (member.id == 0x06e) {
      if (flags & DISPATCH_PROPERTYPUT)
        return TextArg(call.PutValue(), name) ? S_OK : DISP_E_TYPEMISMATCH;
      return call.ReturnText(name);
    }
    std::string address;
    if (!TextArg(call.Arg(0), address) || call.Arg(1)) return DISP_E_TYPEMISMATCH;
    return call.ReturnObject(world().Make<RangeNode>(this, address));
  }
};

HRESULT RangeNode::Handle(const Member &member, WORD flags, const Call &call) {
  const bool put = flags & DISPATCH_PROPERTYPUT;
  switch (member.id) {
  case 0x56c: {
    const Extent extent = ExtentOf(address);
    if (!extent.rows) return call.Fail("Range 类的 Value2 属性无效");
    if (put) {
      const VARIANT *v = call.PutValue();
      return v->vt == (VT_ARRAY | VT_VARIANT) || v->vt == VT_EMPTY ? S_OK : DISP_E_TYPEMISMATCH;
    }
    // Column B of a worksheet holds its defined values from row 2; every other cell is empty.
    const auto *worksheet = dynamic_cast<WorksheetNode *>(sheet);
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(extent.rows), 1},
                                {static_cast<ULONG>(extent.columns), 1}};
    SAFEARRAY *array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (int r = 0; worksheet && r < extent.rows; ++r) {
      for (int c = 0; c < extent.columns; ++c) {
        const int row = extent.first_row + r, column = extent.first_column + c;
        const size_t index = static_cast<size_t>(row - 2);
        if (column != 2 || row < 2 || index >= worksheet->values.size()) continue;
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_R8;
        value.dblVal = worksheet->values[index];
        LONG at[2] = {r + 1, c + 1};
        SafeArrayPutElement(array, at, &value);
      }
    }
    if (!call.result()) {
      SafeArrayDestroy(array);
      return S_OK;
    }
    call.result()->vt = VT_ARRAY | VT_VARIANT;
    call.result()->parray = array;
    return S_OK;
  }
  case 0x0c1: {
    std::string code;
    if (put) return TextArg(call.PutValue(), code) ? S_OK : DISP_E_TYPEMISMATCH;
    return call.ReturnText("General");
  }
  case 0x1b3: return call.ReturnObject(world().Make<BordersNode>(Describe()));
  case 0x0f2: {
    if (!put) return call.ReturnDouble(8.43);
    const VARIANT *v = call.PutValue();
    return v->vt == VT_R8 ? S_OK : DISP_E_TYPEMISMATCH;
  }
  case 0x101: return call.ReturnInt(row);
  case 0x102: return call.ReturnObject(world().Make<RangeNode>(sheet, address, row, row_count));
  case 0x076: return call.ReturnInt(row_count);
  }
  return call.ReturnText(address);
}

class SeriesNode : public Node {
public:
  SeriesNode(World &world, ChartNode *chart, int index)
      : Node(world, "Series"), chart(chart), index(index) {}
  std::string Describe() const override;
  ChartNode *chart;
  int index;
  std::string x_values, values, name;

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{GetPut(L"XValues", 0x457), GetPut(L"Values", 0x0a4),
                                             GetPut(L"Name", 0x06e)};
    return members;
  }
  HRESULT Handle(const Member &member, WORD flags, const Call &call) override {
    if (!(flags & DISPATCH_PROPERTYPUT)) return call.ReturnText(member.id == 0x06e ? name : "");
    if (member.id == 0x06e) return TextArg(call.PutValue(), name) ? S_OK : DISP_E_TYPEMISMATCH;
    // The series takes a reference to the cells, never their values.
    auto *range = dynamic_cast<RangeNode *>(NodeArg(call.PutValue()));
    if (!range) return DISP_E_TYPEMISMATCH;
    (member.id == 0x457 ? x_values : values) = range->Describe();
    return S_OK;
  }
};

class SeriesCollectionNode : public Node {
public:
  SeriesCollectionNode(World &world, ChartNode *chart)
      : Node(world, "SeriesCollection"), chart(chart) {}
  std::string Describe() const override;
  ChartNode *chart;
  std::vector<SeriesNode *> series;

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{Get(L"Count", 0x076), Get(L"Item", 0x0aa, {L"Index"}),
                                             Method(L"NewSeries", 0x45d)};
    return members;
  }
  HRESULT Handle(const Member &member, WORD, const Call &call) override {
    if (member.id == 0x076) return call.ReturnInt(static_cast<int>(series.size()));
    if (member.id == 0x45d) {
      series.push_back(world().Make<SeriesNode>(chart, static_cast<int>(series.size()) + 1));
      return call.ReturnObject(series.back());
    }
    int index = 0;
    if (!IntArg(call.Arg(0), index)) return DISP_E_TYPEMISMATCH;
    if (index < 1 || index > static_cast<int>(series.size())) return DISP_E_BADINDEX;
    return call.ReturnObject(series[index - 1]);
  }
};

const wchar_t *const kAxisProperties[] = {
    L"MinimumScale",       L"MaximumScale",          L"MinimumScaleIsAuto",
    L"MaximumScaleIsAuto", L"BaseUnitIsAuto",        L"MajorUnit",
    L"MajorUnitIsAuto",    L"MajorUnitScale",        L"MinorUnit",
    L"MinorUnitIsAuto",    L"MinorUnitScale",        L"Crosses",
    L"CrossesAt",          L"AxisBetweenCategories", L"ReversePlotOrder",
    L"ScaleType",          L"DisplayUnit",           L"LogBase"};

class AxisNode : public Node {
public:
  AxisNode(World &world, ChartNode *chart, int type)
      : Node(world, "Axis"), chart(chart), type(type) {}
  std::string Describe() const override;
  ChartNode *chart;
  int type;
  std::map<std::wstring, std::string> settings;

private:
  double LogBase() const; // of the chart's logarithmic value axis; 0: linear

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members = [] {
      std::vector<Member> m;
      DISPID id = 0x400;
      for (const wchar_t *name : kAxisProperties)
        m.push_back(GetPut(name, id++));
      m.push_back(Method(L"Select", 0x0eb, {L"Replace"}));
      return m;
    }();
    return members;
  }
  HRESULT Handle(const Member &member, WORD flags, const Call &call) override {
    if (member.id == 0x0eb) {
      world().selection = Describe();
      return call.ReturnBool(true);
    }
    if (flags & DISPATCH_PROPERTYPUT) {
      settings[member.name] = DescribeVariant(*call.PutValue());
      return S_OK;
    }
    // The scale type is the template chart's until the run sets one.
    if (member.name == L"ScaleType" && !settings.count(member.name)) {
      return call.ReturnInt(LogBase() > 0 ? -4133 : -4132); // xlScaleLogarithmic, xlScaleLinear
    }
    if (member.name == L"LogBase") return call.ReturnDouble(LogBase() > 0 ? LogBase() : 10);
    return call.ReturnText(settings[member.name]);
  }
};

class ChartNode : public SheetNode {
public:
  ChartNode(World &world, WorkbookNode *workbook, std::string name)
      : SheetNode(world, "Chart", workbook, std::move(name)),
        series_collection(world.Make<SeriesCollectionNode>(this)) {}
  SeriesCollectionNode *series_collection;
  std::map<int, AxisNode *> axes;
  double log_base = 0; // "C:name:log10": the value axis is logarithmic of base 10
  std::string source;
  int plot_by = 0;
  std::map<std::wstring, std::string> wizard;

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{
        GetPut(L"Name", 0x06e),
        Method(L"Copy", 0x227, {L"Before", L"After"}),
        Method(L"Activate", 0x130),
        Method(L"SetSourceData", 0x585, {L"Source", L"PlotBy"}),
        Get(L"SeriesCollection", 0x044, {L"Index"}),
        Method(L"ChartWizard", 0x0c4,
               {L"Source", L"Gallery", L"Format", L"PlotBy", L"CategoryLabels", L"SeriesLabels",
                L"HasLegend", L"Title", L"CategoryTitle", L"ValueTitle", L"ExtraTitle"}),
        Method(L"Axes", 0x017, {L"Type", L"AxisGroup"}),
        Method(L"Select", 0x0eb, {L"Replace"}),
        Method(L"Export", 0x586, {L"Filename", L"FilterName", L"Interactive"}),
        Method(L"ExportAsFixedFormat", 0x9bd,
               {L"Type", L"Filename", L"Quality", L"IncludeDocProperties", L"IgnorePrintAreas",
                L"From", L"To", L"OpenAfterPublish", L"FixedFormatExtClassPtr"}),
    };
    return members;
  }
  HRESULT Handle(const Member &member, WORD flags, const Call &call) override;
};

std::string SeriesNode::Describe() const {
  return "Series(" + chart->name + "," + std::to_string(index) + ")";
}
std::string SeriesCollectionNode::Describe() const {
  return "SeriesCollection(" + chart->name + ")";
}
std::string AxisNode::Describe() const {
  return "Axis(" + chart->name + "," + (type == 1 ? "xlCategory" : "xlValue") + ")";
}

void Activate(SheetNode *sheet) {
  sheet->workbook->active_sheet = sheet;
  sheet->world().active_workbook = sheet->workbook;
}

HRESULT ChartNode::Handle(const Member &member, WORD flags, const Call &call) {
  switch (member.id) {
  case 0x06e: {
    if (!(flags & DISPATCH_PROPERTYPUT)) return call.ReturnText(name);
    std::string wanted;
    if (!TextArg(call.PutValue(), wanted)) return DISP_E_TYPEMISMATCH;
    for (SheetNode *other : workbook->sheets) {
      if (other != this && SameSheetName(other->name, wanted)) {
        return call.Fail("不能将工作表重命名为与其他工作表相同的名称。");
      }
    }
    if (wanted.empty() || Wide(wanted).size() > 31) return call.Fail("工作表名称无效。");
    name = wanted;
    return S_OK;
  }
  case 0x227: {
    auto *before = dynamic_cast<SheetNode *>(NodeArg(call.Arg(0)));
    if (!before || call.Arg(1)) return DISP_E_TYPEMISMATCH;
    if (&before->world() != &world()) return call.Fail("Chart 类的 Copy 方法无效");
    WorkbookNode *target = before->workbook;
    std::string copy_name = name;
    for (int n = 2; target->FindSheet(copy_name); ++n)
      copy_name = name + " (" + std::to_string(n) + ")";
    auto *copy = world().Make<ChartNode>(target, copy_name);
    copy->log_base = log_base;
    target->sheets.insert(std::find(target->sheets.begin(), target->sheets.end(), before), copy);
    Activate(copy);
    return S_OK;
  }
  case 0x130: Activate(this); return S_OK;
  case 0x585: {
    auto *range = dynamic_cast<RangeNode *>(NodeArg(call.Arg(0)));
    if (!range) return DISP_E_TYPEMISMATCH;
    if (call.Arg(1) && !IntArg(call.Arg(1), plot_by)) return DISP_E_TYPEMISMATCH;
    source = range->Describe();
    return S_OK;
  }
  case 0x044: {
    if (!call.Arg(0)) return call.ReturnObject(series_collection);
    int index = 0;
    if (!IntArg(call.Arg(0), index)) return DISP_E_TYPEMISMATCH;
    if (index < 1 || index > static_cast<int>(series_collection->series.size()))
      return DISP_E_BADINDEX;
    return call.ReturnObject(series_collection->series[index - 1]);
  }
  case 0x0c4:
    for (size_t i = 0; i < member.params.size(); ++i) {
      if (const VARIANT *v = call.Arg(i)) wizard[member.params[i]] = DescribeVariant(*v);
    }
    return S_OK;
  case 0x017: {
    int type = 0, group = 1;
    if (!IntArg(call.Arg(0), type) || (call.Arg(1) && !IntArg(call.Arg(1), group))) {
      return DISP_E_TYPEMISMATCH;
    }
    if ((type != 1 && type != 2) || group != 1) return call.Fail("Chart 类的 Axes 方法无效");
    AxisNode *&axis = axes[type];
    if (!axis) axis = world().Make<AxisNode>(this, type);
    return call.ReturnObject(axis);
  }
  case 0x0eb: SelectAlone(this); return call.ReturnBool(true);
  case 0x586: {
    std::string filter;
    if (!TextArg(call.Arg(1), filter) || filter != "PNG" || call.Arg(2)) return DISP_E_TYPEMISMATCH;
    const HRESULT hr = WritePlaceholder(call, 0, "PNG of " + name);
    return FAILED(hr) ? hr : call.ReturnBool(true);
  }
  case 0x9bd: {
    int type = -1;
    if (!IntArg(call.Arg(0), type) || type != 0) return DISP_E_TYPEMISMATCH; // xlTypePDF
    // Printed: every sheet of the selected group, or this one alone.
    return WritePlaceholder(call, 1, "PDF of " + world().selection);
  }
  }
  return DISP_E_MEMBERNOTFOUND;
}

} // namespace

class SheetsNode : public Node {
public:
  // `filter` is "Worksheet", "Chart" or "" for every sheet.
  SheetsNode(World &world, WorkbookNode *workbook, std::string kind, std::string filter)
      : Node(world, std::move(kind)), workbook(workbook), filter(std::move(filter)) {}
  std::string Describe() const override { return kind() + "(" + workbook->name + ")"; }
  WorkbookNode *workbook;
  std::string filter;

private:
  HRESULT Add(const Call &call);

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{
        Get(L"Count", 0x076), Get(L"Item", 0x0aa, {L"Index"}),
        Method(L"Select", 0x0eb, {L"Replace"}),
        Method(L"Add", 0x0b5, {L"Before", L"After", L"Count", L"Type"})};
    return members;
  }
  HRESULT Handle(const Member &member, WORD, const Call &call) override {
    const auto sheets = workbook->Filtered(filter);
    if (member.id == 0x076) return call.ReturnInt(static_cast<int>(sheets.size()));
    if (member.id == 0x0eb) {
      // Every sheet of the collection selected as one group, the first of them active.
      if (sheets.empty()) return call.Fail(kind() + " 类的 Select 方法无效");
      Activate(sheets.front());
      world().selection = Describe();
      return S_OK;
    }
    if (member.id == 0x0b5) return Add(call);
    const VARIANT *index = call.Arg(0);
    if (index && index->vt == VT_BSTR) {
      for (SheetNode *sheet : sheets) {
        if (SameSheetName(sheet->name, Utf8(index->bstrVal))) return call.ReturnObject(sheet);
      }
      return DISP_E_BADINDEX;
    }
    int position = 0;
    if (!IntArg(index, position)) return DISP_E_TYPEMISMATCH;
    if (position < 1 || position > static_cast<int>(sheets.size())) return DISP_E_BADINDEX;
    return call.ReturnObject(sheets[position - 1]);
  }
};

// Worksheets.Add After:=sheet, the one form the run uses: a new worksheet right behind it, named
// as the application names a new one.
HRESULT SheetsNode::Add(const Call &call) {
  auto *after = dynamic_cast<SheetNode *>(NodeArg(call.Arg(1)));
  if (call.Arg(0) || call.Arg(2) || call.Arg(3) || !after || after->workbook != workbook) {
    return DISP_E_TYPEMISMATCH;
  }
  const auto at = std::find(workbook->sheets.begin(), workbook->sheets.end(), after);
  workbook->AddWorksheet("Sheet" + std::to_string(workbook->sheets.size() + 1));
  SheetNode *added = workbook->sheets.back();
  workbook->sheets.pop_back();
  workbook->sheets.insert(at + 1, added);
  workbook->active_sheet = added;
  return call.ReturnObject(added);
}

double AxisNode::LogBase() const { return type == 2 ? chart->log_base : 0; }

std::string SheetNode::Describe() const { return kind() + "(" + workbook->name + "!" + name + ")"; }

WorkbookNode::WorkbookNode(World &world, std::string path_, const std::string &definition)
    : Node(world, "Workbook"), path(std::move(path_)), name(FileName(path)) {
  all = world.Make<SheetsNode>(this, "Sheets", "");
  worksheets = world.Make<SheetsNode>(this, "Worksheets", "Worksheet");
  charts = world.Make<SheetsNode>(this, "Charts", "Chart");
  for (const std::string &entry : Split(definition, '|')) {
    if (entry.empty()) continue;
    const auto fields = Split(entry, ':');
    if (fields[0] == "C" && fields.size() >= 2) {
      auto *chart = world.Make<ChartNode>(this, fields[1]);
      if (fields.size() >= 3 && fields[2].rfind("log", 0) == 0)
        chart->log_base = std::stod(fields[2].substr(3));
      sheets.push_back(chart);
    } else if (fields[0] == "W" && fields.size() >= 2) {
      std::vector<double> values;
      if (fields.size() >= 3 && !fields[2].empty()) {
        for (const std::string &number : Split(fields[2], ','))
          values.push_back(std::stod(number));
      }
      sheets.push_back(world.Make<WorksheetNode>(this, fields[1], std::move(values)));
    }
  }
  if (!sheets.empty()) active_sheet = sheets.front();
}

std::vector<SheetNode *> WorkbookNode::Filtered(const std::string &kind) const {
  std::vector<SheetNode *> result;
  for (SheetNode *sheet : sheets) {
    if (kind.empty() || sheet->kind() == kind) result.push_back(sheet);
  }
  return result;
}

void WorkbookNode::AddWorksheet(const std::string &sheet_name) {
  sheets.push_back(world().Make<WorksheetNode>(this, sheet_name, std::vector<double>{}));
}

SheetNode *WorkbookNode::FindSheet(const std::string &wanted) const {
  for (SheetNode *sheet : sheets) {
    if (SameSheetName(sheet->name, wanted)) return sheet;
  }
  return nullptr;
}

const std::vector<Member> &WorkbookNode::Members() const {
  static const std::vector<Member> members{
      Get(L"Name", 0x06e),
      Get(L"Sheets", 0x1e5),
      Get(L"Worksheets", 0x1ee),
      Get(L"Charts", 0x079),
      Get(L"ActiveSheet", 0x133),
      Get(L"Date1904", 0x193),
      Method(L"SaveAs", 0x785,
             {L"Filename", L"FileFormat", L"Password", L"WriteResPassword", L"ReadOnlyRecommended",
              L"CreateBackup", L"AccessMode", L"ConflictResolution", L"AddToMru", L"TextCodepage",
              L"TextVisualLayout", L"Local"})};
  return members;
}

HRESULT WorkbookNode::Handle(const Member &member, WORD, const Call &call) {
  switch (member.id) {
  case 0x06e: return call.ReturnText(name);
  case 0x785: {
    // Nothing is written: the traffic shows what was asked for.
    std::string file;
    int format = 0;
    if (!TextArg(call.Arg(0), file) || (call.Arg(1) && !IntArg(call.Arg(1), format))) {
      return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
  }
  case 0x1e5: return call.ReturnObject(all);
  case 0x1ee: return call.ReturnObject(worksheets);
  case 0x079: return call.ReturnObject(charts);
  case 0x133: return call.ReturnObject(active_sheet);
  case 0x193: return call.ReturnBool(false);
  }
  return DISP_E_MEMBERNOTFOUND;
}

namespace {

class WorkbooksNode : public Node {
public:
  explicit WorkbooksNode(World &world) : Node(world, "Workbooks") {}
  std::string Describe() const override { return "Workbooks"; }

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{
        Get(L"Count", 0x076),
        Method(L"Open", 0x783, {L"Filename", L"UpdateLinks", L"ReadOnly", L"Format", L"Password"})};
    return members;
  }
  HRESULT Handle(const Member &member, WORD, const Call &call) override {
    if (member.id == 0x076) return call.ReturnInt(static_cast<int>(world().workbooks.size()));
    std::string path;
    if (!TextArg(call.Arg(0), path)) return DISP_E_TYPEMISMATCH;
    for (size_t i = 1; i < member.params.size(); ++i) {
      if (call.Arg(i)) return DISP_E_BADPARAMCOUNT; // the run passes the path alone
    }
    const auto definition = Journal::Instance().WorkbookDefinition(path);
    if (!definition)
      return call.Fail("无法找到“" + path + "”。请检查文件名的拼写，并检查文件位置是否正确。");
    auto *workbook = world().Make<WorkbookNode>(path, *definition);
    world().workbooks.push_back(workbook);
    world().active_workbook = workbook;
    return call.ReturnObject(workbook);
  }
};

class WorksheetFunctionNode : public Node {
public:
  explicit WorksheetFunctionNode(World &world) : Node(world, "WorksheetFunction") {}
  std::string Describe() const override { return "WorksheetFunction"; }

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members = [] {
      std::vector<std::wstring> args;
      for (int i = 1; i <= 30; ++i)
        args.push_back(L"Arg" + std::to_wstring(i));
      return std::vector<Member>{Method(L"Max", 0x7, args), Method(L"Min", 0x6, args),
                                 Method(L"Count", 0x4000, args)};
    }();
    return members;
  }
  HRESULT Handle(const Member &member, WORD, const Call &call) override {
    auto *range = dynamic_cast<RangeNode *>(NodeArg(call.Arg(0)));
    if (!range || call.Arg(1)) return DISP_E_TYPEMISMATCH;
    auto *sheet = dynamic_cast<WorksheetNode *>(range->sheet);
    // Column B from row 2 to row 8000 or further: the readings of rows 2 to `last`.
    int last = 0;
    if (!sheet || range->address.rfind("B2:B", 0) != 0 ||
        (last = std::atoi(range->address.c_str() + 4)) < 8000) {
      return call.Fail("WorksheetFunction 类的方法无效");
    }
    const auto end =
        sheet->values.begin() + std::min<std::ptrdiff_t>(last - 1, std::ssize(sheet->values));
    if (member.id == 0x4000)
      return call.ReturnDouble(static_cast<double>(end - sheet->values.begin()));
    // Like the application: a range without numbers gives 0.
    if (end == sheet->values.begin()) return call.ReturnDouble(0);
    const auto [low, high] = std::minmax_element(sheet->values.begin(), end);
    return call.ReturnDouble(member.id == 0x7 ? *high : *low);
  }
};

// Application.ActiveWindow: the panes the run freezes.
class WindowNode : public Node {
public:
  explicit WindowNode(World &world) : Node(world, "Window") {}
  std::string Describe() const override { return "Window"; }

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{
        GetPut(L"SplitColumn", 0x25a), GetPut(L"SplitRow", 0x25b), GetPut(L"FreezePanes", 0x25f)};
    return members;
  }
  HRESULT Handle(const Member &, WORD flags, const Call &call) override {
    if (!(flags & DISPATCH_PROPERTYPUT)) return call.ReturnInt(0);
    int value = 0;
    return IntArg(call.PutValue(), value) ? S_OK : DISP_E_TYPEMISMATCH;
  }
};

} // namespace

class ApplicationNode : public Node {
public:
  explicit ApplicationNode(World &world)
      : Node(world, "Application"), workbooks(world.Make<WorkbooksNode>()),
        functions(world.Make<WorksheetFunctionNode>()), window(world.Make<WindowNode>()) {}
  std::string Describe() const override { return "Application"; }
  WorkbooksNode *workbooks;
  WorksheetFunctionNode *functions;
  WindowNode *window;

protected:
  const std::vector<Member> &Members() const override {
    static const std::vector<Member> members{
        GetPut(L"Visible", 0x22e),        GetPut(L"DisplayAlerts", 0x157),
        Get(L"Workbooks", 0x23c),         Get(L"ActiveWorkbook", 0x134),
        Get(L"ActiveChart", 0x0b7),       Get(L"Application", 0x094),
        Get(L"WorksheetFunction", 0x5a0), Get(L"ActiveWindow", 0x2f7)};
    return members;
  }
  HRESULT Handle(const Member &member, WORD flags, const Call &call) override {
    World &w = world();
    switch (member.id) {
    case 0x22e:
    case 0x157: {
      bool &flag = member.id == 0x22e ? w.visible : w.display_alerts;
      if (!(flags & DISPATCH_PROPERTYPUT)) return call.ReturnBool(flag);
      const VARIANT *v = call.PutValue();
      if (v->vt != VT_BOOL) return DISP_E_TYPEMISMATCH;
      flag = v->boolVal != VARIANT_FALSE;
      return S_OK;
    }
    case 0x23c: return call.ReturnObject(workbooks);
    case 0x134: return call.ReturnObject(w.active_workbook);
    case 0x0b7: {
      SheetNode *sheet = w.active_workbook ? w.active_workbook->active_sheet : nullptr;
      return call.ReturnObject(sheet && sheet->is_chart() ? sheet : nullptr);
    }
    case 0x094: return call.ReturnObject(this);
    case 0x5a0: return call.ReturnObject(functions);
    case 0x2f7: return call.ReturnObject(window);
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

namespace {
Node *ApplicationNodeOf(World &world) { return world.application(); }
} // namespace

// ---- Node ----

HRESULT STDMETHODCALLTYPE Node::QueryInterface(REFIID riid, void **object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, kModelNodeInterface)) {
    *object = static_cast<IDispatch *>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE Node::AddRef() {
  world_.AddRef();
  return 2; // the count of the whole application matters, not this object's
}

ULONG STDMETHODCALLTYPE Node::Release() {
  world_.Release(); // may delete this object with its world
  return 1;
}

HRESULT STDMETHODCALLTYPE Node::GetTypeInfoCount(UINT *count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE Node::GetTypeInfo(UINT, LCID, ITypeInfo **info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

const Member *Node::Find(DISPID id) const {
  for (const Member &member : Members()) {
    if (member.id == id) return &member;
  }
  return nullptr;
}

HRESULT STDMETHODCALLTYPE Node::GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID locale,
                                              DISPID *ids) {
  Journal &journal = Journal::Instance();
  std::string line =
      "names\t" + std::to_string(world_.number()) + "\t" + Escaped(Describe()) + "\t";
  for (UINT i = 0; i < count; ++i)
    line += (i ? "," : "") + Utf8(names[i], wcslen(names[i]));
  line += "\t" + std::to_string(locale);
  if (journal.in_process && journal.TakeRejection()) {
    journal.Record("reject\t" + std::to_string(world_.number()) + "\t" + Escaped(Describe()));
    return RPC_E_SERVERCALL_RETRYLATER;
  }
  journal.Record(line);
  const Member *member = nullptr;
  for (const Member &m : Members()) {
    if (SameName(m.name, names[0])) member = &m;
  }
  HRESULT hr = S_OK;
  ids[0] = member ? member->id : DISPID_UNKNOWN;
  if (!member) hr = DISP_E_UNKNOWNNAME;
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    if (!member) continue;
    for (size_t p = 0; p < member->params.size(); ++p) {
      if (SameName(member->params[p], names[i])) ids[i] = static_cast<DISPID>(p);
    }
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT STDMETHODCALLTYPE Node::Invoke(DISPID id, REFIID, LCID locale, WORD flags,
                                       DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                                       UINT *argument_error) {
  Journal &journal = Journal::Instance();
  if (journal.in_process && journal.TakeRejection()) {
    journal.Record("reject\t" + std::to_string(world_.number()) + "\t" + Escaped(Describe()));
    return RPC_E_SERVERCALL_RETRYLATER;
  }
  if (!params) return E_INVALIDARG;
  const Member *member = Find(id);

  // invoke, world, object, member, dispid, flags, lcid, named dispids, arguments in order
  std::string line = "invoke\t" + std::to_string(world_.number()) + "\t" + Escaped(Describe()) +
                     "\t" + (member ? Utf8(member->name.c_str(), member->name.size()) : "?") +
                     "\t" + std::to_string(id) + "\t" + std::to_string(flags) + "\t" +
                     std::to_string(locale) + "\t";
  for (UINT i = 0; i < params->cNamedArgs; ++i) {
    line += (i ? "," : "") + std::to_string(params->rgdispidNamedArgs[i]);
  }
  for (UINT i = 0; i < params->cNamedArgs; ++i) {
    const DISPID named = params->rgdispidNamedArgs[i];
    std::string label;
    if (named != DISPID_PROPERTYPUT) {
      label = member && named >= 0 && static_cast<size_t>(named) < member->params.size()
                  ? Utf8(member->params[named].c_str(), member->params[named].size())
                  : "#" + std::to_string(named);
      label += ":=";
    }
    line += "\t" + label + Escaped(DescribeVariant(params->rgvarg[i]));
  }
  for (UINT i = params->cArgs; i > params->cNamedArgs; --i) {
    line += "\t" + Escaped(DescribeVariant(params->rgvarg[i - 1]));
  }
  journal.Record(line);

  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (flags & DISPATCH_PROPERTYPUT) {
    if (!member->put) return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != 1 || params->cNamedArgs != 1 ||
        params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return DISP_E_BADPARAMCOUNT;
    }
  } else {
    const bool allowed = (member->method && (flags & DISPATCH_METHOD)) ||
                         (member->get && (flags & DISPATCH_PROPERTYGET));
    if (!allowed) return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs > member->params.size()) return DISP_E_BADPARAMCOUNT;
    for (UINT i = 0; i < params->cNamedArgs; ++i) {
      const DISPID named = params->rgdispidNamedArgs[i];
      if (named < 0 || static_cast<size_t>(named) >= member->params.size()) {
        if (argument_error) *argument_error = i;
        return DISP_E_PARAMNOTFOUND;
      }
    }
  }
  if (result) VariantInit(result);
  const std::string operation = kind_ + "." + Utf8(member->name.c_str(), member->name.size());
  Call call(*member, params, result, exception);
  if (auto description = journal.TakeFailure(operation)) {
    if (*description == kAnswersFalse) return call.ReturnBool(false);
    return call.Fail(*description);
  }
  WorkbookNode *grows = nullptr;
  std::string added;
  if (const auto *addition = journal.PendingAddition(operation)) {
    for (WorkbookNode *workbook : world_.workbooks) {
      if (workbook->path == addition->path) grows = workbook;
    }
    if (grows) {
      added = addition->name;
      journal.DropAddition(operation);
    }
  }
  const HRESULT result_code = Handle(*member, flags, call);
  if (grows) grows->AddWorksheet(added);
  return result_code;
}

// ---- Call ----

const VARIANT *Call::Arg(size_t index) const {
  for (UINT i = 0; i < params_->cNamedArgs; ++i) {
    if (params_->rgdispidNamedArgs[i] == static_cast<DISPID>(index)) return &params_->rgvarg[i];
  }
  const size_t positional = params_->cArgs - params_->cNamedArgs;
  if (index >= positional) return nullptr;
  const VARIANT *v = &params_->rgvarg[params_->cArgs - 1 - index];
  // A missing optional argument, as VB passes it.
  if (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) return nullptr;
  return v;
}

HRESULT Call::Fail(const std::string &description) const {
  if (exception_) {
    *exception_ = EXCEPINFO{};
    exception_->bstrSource = NewBstr("Microsoft Excel");
    exception_->bstrDescription = NewBstr(description);
    exception_->scode = kExcelError;
  }
  return DISP_E_EXCEPTION;
}

HRESULT Call::ReturnObject(Node *node) const {
  if (!result_) return S_OK;
  result_->vt = VT_DISPATCH;
  result_->pdispVal = node;
  if (node) node->AddRef();
  return S_OK;
}

HRESULT Call::ReturnText(const std::string &text) const {
  if (!result_) return S_OK;
  result_->vt = VT_BSTR;
  result_->bstrVal = NewBstr(text);
  return S_OK;
}

HRESULT Call::ReturnInt(int value) const {
  if (!result_) return S_OK;
  result_->vt = VT_I4;
  result_->lVal = value;
  return S_OK;
}

HRESULT Call::ReturnDouble(double value) const {
  if (!result_) return S_OK;
  result_->vt = VT_R8;
  result_->dblVal = value;
  return S_OK;
}

HRESULT Call::ReturnBool(bool value) const {
  if (!result_) return S_OK;
  result_->vt = VT_BOOL;
  result_->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

bool IntArg(const VARIANT *v, int &out) {
  if (!v) return false;
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeTypeEx(&converted, const_cast<VARIANT *>(v), 1033, 0, VT_I4)))
    return false;
  out = converted.lVal;
  return true;
}

bool TextArg(const VARIANT *v, std::string &out) {
  if (!v || v->vt != VT_BSTR) return false;
  out = Utf8(v->bstrVal);
  return true;
}

Node *NodeArg(const VARIANT *v) {
  if (!v || v->vt != VT_DISPATCH || !v->pdispVal) return nullptr;
  IDispatch *ours = nullptr;
  if (FAILED(v->pdispVal->QueryInterface(kModelNodeInterface, reinterpret_cast<void **>(&ours)))) {
    return nullptr;
  }
  ours->Release(); // the argument keeps it alive for the call
  return static_cast<Node *>(ours);
}

std::string DescribeVariant(const VARIANT &v) {
  char number[64];
  switch (v.vt) {
  case VT_EMPTY: return "EMPTY";
  case VT_NULL: return "NULL";
  case VT_BOOL:
    if (v.boolVal == VARIANT_TRUE) return "BOOL:true";
    if (v.boolVal == VARIANT_FALSE) return "BOOL:false";
    return "BOOL:" + std::to_string(v.boolVal);
  case VT_I2: return "I2:" + std::to_string(v.iVal);
  case VT_I4: return "I4:" + std::to_string(v.lVal);
  case VT_R8: std::snprintf(number, sizeof number, "R8:%.17g", v.dblVal); return number;
  case VT_BSTR: return "BSTR:" + Utf8(v.bstrVal);
  case VT_DISPATCH: {
    if (!v.pdispVal) return "DISPATCH:null";
    Node *node = NodeArg(&v);
    return "DISPATCH:" + (node ? node->Describe() : std::string("foreign"));
  }
  case VT_ARRAY | VT_VARIANT: {
    // A block written through Value2: its size and every value, row by row.
    SAFEARRAY *array = v.parray;
    LONG rows = 0, columns = 0;
    if (!array || SafeArrayGetDim(array) != 2 || FAILED(SafeArrayGetUBound(array, 1, &rows)) ||
        FAILED(SafeArrayGetUBound(array, 2, &columns))) {
      return "ARRAY:?";
    }
    std::string text = "ARRAY:" + std::to_string(rows) + "x" + std::to_string(columns);
    for (LONG r = 1; r <= rows; ++r) {
      for (LONG c = 1; c <= columns; ++c) {
        LONG at[2] = {r, c};
        VARIANT cell;
        VariantInit(&cell);
        SafeArrayGetElement(array, at, &cell);
        text += (c == 1 ? " | " : ", ") + DescribeVariant(cell);
        VariantClear(&cell);
      }
    }
    return text;
  }
  default: return "VT" + std::to_string(v.vt);
  }
}

// ---- World ----

World::World() : number_(Journal::Instance().NextWorldNumber()) {
  application_ = Make<ApplicationNode>();
  Journal::Instance().WorldCreated(this);
  ServerLock();
}

World::~World() {
  Journal &journal = Journal::Instance();
  for (WorkbookNode *workbook : workbooks) {
    std::string order;
    for (SheetNode *sheet : workbook->sheets)
      order += (order.empty() ? "" : "|") + sheet->name;
    journal.RememberSheetOrder(workbook->path, order);
  }
  journal.WorldDestroyed(this);
  ServerUnlock();
}

void World::AddRef() {
  ++references_;
  ++Journal::Instance().outstanding_references;
}

void World::Release() {
  --Journal::Instance().outstanding_references;
  if (--references_ == 0) delete this;
}

IDispatch *NewApplication() {
  auto *world = new World();
  Journal::Instance().Record("create\t" + std::to_string(world->number()));
  IDispatch *application = world->application();
  application->AddRef();
  return application;
}

} // namespace trevallo::testserver
