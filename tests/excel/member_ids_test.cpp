// Reusing member DISPIDs within a run: keyed by the kind of object, the locale and the names asked
// for, looked up again on an object of another type, never kept from a failed lookup. The objects
// here are plain IDispatch fakes whose DISPIDs differ from type to type, unlike Excel's, so that a
// DISPID reused across the wrong key shows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "excel/automation_object.h"
#include "excel/excel_application.h"

namespace trevallo::com {
namespace {

// An automation object of one made-up type: names map to DISPIDs (named arguments to the DISPIDs
// given after a '.', "ChartWizard.Title"); every lookup and invoke is counted.
class FakeObject final : public IDispatch {
public:
  explicit FakeObject(std::map<std::wstring, DISPID> ids) : ids_(std::move(ids)) {}

  int lookups = 0;
  std::vector<DISPID> invoked;
  std::vector<std::vector<DISPID>> named_invoked;
  LCID last_locale = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IDispatch *>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; } // owned by the test
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override {
    *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID locale,
                                          DISPID *ids) override {
    ++lookups;
    last_locale = locale;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      const std::wstring name = i == 0 ? names[0] : std::wstring(names[0]) + L"." + names[i];
      const auto found = ids_.find(name);
      ids[i] = found == ids_.end() ? DISPID_UNKNOWN : found->second;
      if (found == ids_.end()) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *params,
                                   VARIANT *result, EXCEPINFO *, UINT *) override {
    invoked.push_back(id);
    std::vector<DISPID> named;
    if (flags != DISPATCH_PROPERTYPUT)
      named.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
    named_invoked.push_back(named);
    bool known = false;
    for (const auto &[name, known_id] : ids_)
      known = known || (known_id == id && name.find(L'.') == std::wstring::npos);
    if (!known) return DISP_E_MEMBERNOTFOUND;
    if (result) {
      result->vt = VT_I4;
      result->lVal = id;
    }
    return S_OK;
  }

private:
  std::map<std::wstring, DISPID> ids_;
  ULONG references_ = 1;
};

// Two made-up types that share member names under other DISPIDs.
std::unique_ptr<FakeObject> Worksheet() {
  return std::make_unique<FakeObject>(std::map<std::wstring, DISPID>{
      {L"Name", 10}, {L"Range", 11}, {L"Copy", 12}, {L"Copy.Before", 0}, {L"Copy.After", 1}});
}
std::unique_ptr<FakeObject> ChartSheet() {
  return std::make_unique<FakeObject>(
      std::map<std::wstring, DISPID>{{L"Name", 20},
                                     {L"Copy", 22},
                                     {L"Copy.Before", 5},
                                     {L"Copy.After", 6},
                                     {L"ChartWizard", 23},
                                     {L"ChartWizard.Title", 7},
                                     {L"ChartWizard.HasLegend", 3}});
}

class MemberIds : public ::testing::Test {
protected:
  AutomationObject Wrap(FakeObject &object, const char *kind) {
    return AutomationObject(session_, ComPtr<IDispatch>::Share(&object), kind);
  }
  std::shared_ptr<ComSession> session_ =
      std::make_shared<ComSession>(std::chrono::milliseconds(1000), true);
};

TEST_F(MemberIds, LaterObjectsOfAKindReuseTheFirstOnesLookup) {
  auto first = Worksheet(), second = Worksheet();
  EXPECT_EQ(IntFromVariant(Wrap(*first, "Worksheet").Get("Name"), "Name"), 10);
  EXPECT_EQ(IntFromVariant(Wrap(*second, "Worksheet").Get("Name"), "Name"), 10);
  EXPECT_EQ(IntFromVariant(Wrap(*second, "Worksheet").Get("Name"), "Name"), 10);
  EXPECT_EQ(first->lookups, 1);
  EXPECT_EQ(second->lookups, 0);
  EXPECT_EQ(second->invoked, (std::vector<DISPID>{10, 10}));
}

TEST_F(MemberIds, EachKindHasItsOwnDispids) {
  auto sheet = Worksheet(), chart = ChartSheet();
  Wrap(*sheet, "Worksheet").Get("Name");
  Wrap(*chart, "Chart").Get("Name");
  Wrap(*chart, "Chart").Put("Name", Variant::FromText("图"));
  EXPECT_EQ(sheet->invoked, std::vector<DISPID>{10});
  EXPECT_EQ(chart->invoked, (std::vector<DISPID>{20, 20}));
  EXPECT_EQ(chart->lookups, 1);
}

TEST_F(MemberIds, NamedArgumentsArePartOfTheKey) {
  auto a = ChartSheet(), b = ChartSheet();
  std::vector<NamedArgument> legend;
  legend.push_back({"HasLegend", Variant::FromValue(Value(false))});
  std::vector<NamedArgument> title;
  title.push_back({"Title", Variant::FromText("标题")});
  Wrap(*a, "Chart").Call("ChartWizard", {}, std::move(legend));
  Wrap(*b, "Chart").Call("ChartWizard", {}, std::move(title));
  EXPECT_EQ(a->named_invoked, std::vector<std::vector<DISPID>>{{3}});
  EXPECT_EQ(b->named_invoked, std::vector<std::vector<DISPID>>{{7}});
  EXPECT_EQ(b->lookups, 1);
}

TEST_F(MemberIds, AnotherLocaleIsLookedUpAgain) {
  auto sheet = Worksheet();
  Wrap(*sheet, "Worksheet").Get("Name", {}, kLocaleEnglishUS);
  Wrap(*sheet, "Worksheet").Get("Name", {}, 2052);
  Wrap(*sheet, "Worksheet").Get("Name", {}, 2052);
  EXPECT_EQ(sheet->lookups, 2);
  EXPECT_EQ(sheet->last_locale, 2052u);
}

TEST_F(MemberIds, AnObjectOfAnotherTypeUnderTheSameKindLooksItsOwnUp) {
  // Sheets.Item gives a worksheet or a chart sheet under the one kind "Sheet".
  auto sheet = Worksheet(), chart = ChartSheet();
  std::vector<NamedArgument> before;
  before.push_back({"Before", Variant::FromInt(1)});
  Wrap(*sheet, "Sheet").Call("Copy", {}, std::move(before));
  before.clear();
  before.push_back({"Before", Variant::FromInt(1)});
  Wrap(*chart, "Sheet").Call("Copy", {}, std::move(before));
  // The worksheet's DISPID was refused, nothing done; the chart sheet's own one did the call.
  EXPECT_EQ(chart->invoked, (std::vector<DISPID>{12, 22}));
  EXPECT_EQ(chart->named_invoked.back(), std::vector<DISPID>{5});
  EXPECT_EQ(chart->lookups, 1);
  // From then on the kind's DISPIDs are the chart sheet's.
  auto other_chart = ChartSheet();
  before.clear();
  before.push_back({"Before", Variant::FromInt(1)});
  Wrap(*other_chart, "Sheet").Call("Copy", {}, std::move(before));
  EXPECT_EQ(other_chart->invoked, std::vector<DISPID>{22});
}

TEST_F(MemberIds, AMemberTheObjectLacksFailsWithItsOwnLookupAndIsNotCalledTwice) {
  auto sheet = Worksheet(), chart = ChartSheet();
  Wrap(*sheet, "Sheet").Get("Range");
  // Range was not found on the chart sheet: not called again, its lookup's failure reported.
  try {
    Wrap(*chart, "Sheet").Get("Range");
    FAIL() << "a member the object lacks was called";
  } catch (const ExcelCallError &e) {
    EXPECT_EQ(e.operation(), "Sheet.Range");
    EXPECT_EQ(static_cast<HRESULT>(e.hresult()), DISP_E_UNKNOWNNAME);
  }
  EXPECT_EQ(chart->invoked, std::vector<DISPID>{11});
  EXPECT_EQ(chart->lookups, 1);
}

TEST_F(MemberIds, AFailedLookupIsNotKept) {
  auto a = Worksheet(), b = Worksheet();
  EXPECT_THROW(Wrap(*a, "Worksheet").Get("NoSuchMember"), ExcelCallError);
  EXPECT_THROW(Wrap(*b, "Worksheet").Get("NoSuchMember"), ExcelCallError);
  EXPECT_EQ(b->lookups, 1);
  EXPECT_TRUE(b->invoked.empty());
}

TEST_F(MemberIds, EachSessionStartsAfreshAndOneWithoutReuseLooksUpEveryCall) {
  auto sheet = Worksheet();
  Wrap(*sheet, "Worksheet").Get("Name");
  auto fresh = std::make_shared<ComSession>(std::chrono::milliseconds(1000), true);
  AutomationObject(fresh, ComPtr<IDispatch>::Share(sheet.get()), "Worksheet").Get("Name");
  EXPECT_EQ(sheet->lookups, 2);

  auto every_call = std::make_shared<ComSession>(std::chrono::milliseconds(1000), false);
  AutomationObject object(every_call, ComPtr<IDispatch>::Share(sheet.get()), "Worksheet");
  object.Get("Name");
  object.Get("Name");
  EXPECT_EQ(sheet->lookups, 4);
}

} // namespace
} // namespace trevallo::com
