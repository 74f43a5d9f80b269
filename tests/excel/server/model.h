// Just enough of a spreadsheet application's object model for a batch chart run, behind
// hand-written IDispatch objects. Every call is recorded in the journal before it is carried out.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace trevallo::testserver {

class World;
class Node;

struct Member {
  std::wstring name;
  DISPID id;
  bool get = false;
  bool put = false;
  bool method = false;
  std::vector<std::wstring> params; // the DISPID of a parameter is its position
};

// One call as the handler sees it: the parameters by position, however they were passed.
class Call {
public:
  Call(const Member &member, DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception)
      : member_(member), params_(params), result_(result), exception_(exception) {}
  // Parameter `index`, named or positional; null when not passed.
  const VARIANT *Arg(size_t index) const;
  const VARIANT *PutValue() const { return &params_->rgvarg[0]; }
  VARIANT *result() const { return result_; }
  HRESULT Fail(const std::string &description) const; // DISP_E_EXCEPTION, as Excel fails
  HRESULT ReturnObject(Node *node) const;
  HRESULT ReturnText(const std::string &text) const;
  HRESULT ReturnInt(int value) const;
  HRESULT ReturnDouble(double value) const;
  HRESULT ReturnBool(bool value) const;

private:
  const Member &member_;
  DISPPARAMS *params_;
  VARIANT *result_;
  EXCEPINFO *exception_;
};

// Conversions of arguments as the application would make them; false when impossible.
bool IntArg(const VARIANT *v, int &out);
bool TextArg(const VARIANT *v, std::string &out);
Node *NodeArg(const VARIANT *v);

class Node : public IDispatch {
public:
  Node(World &world, std::string kind) : world_(world), kind_(std::move(kind)) {}
  virtual ~Node() = default;
  const std::string &kind() const { return kind_; }
  World &world() const { return world_; }
  virtual std::string Describe() const = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID locale,
                                          DISPID *ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS *params,
                                   VARIANT *result, EXCEPINFO *exception,
                                   UINT *argument_error) override;

protected:
  virtual const std::vector<Member> &Members() const = 0;
  virtual HRESULT Handle(const Member &member, WORD flags, const Call &call) = 0;

private:
  const Member *Find(DISPID id) const;
  World &world_;
  std::string kind_;
};

class ApplicationNode;
class WorkbookNode;
class SheetNode;

// One application instance with everything it opened. It lives while the client holds any
// reference on any of its objects, and goes with the last one.
class World {
public:
  World();
  ~World();
  World(const World &) = delete;
  World &operator=(const World &) = delete;

  template <class T, class... A> T *Make(A &&...args) {
    auto node = std::make_unique<T>(*this, std::forward<A>(args)...);
    T *raw = node.get();
    nodes_.push_back(std::move(node));
    return raw;
  }
  void AddRef();
  void Release();

  int number() const { return number_; }
  ApplicationNode *application() const { return application_; }
  std::vector<WorkbookNode *> workbooks;
  WorkbookNode *active_workbook = nullptr;
  std::string selection; // what Select chose last
  bool visible = false;
  bool display_alerts = true;

private:
  int number_;
  long references_ = 0;
  std::vector<std::unique_ptr<Node>> nodes_;
  ApplicationNode *application_;
};

class WorkbookNode;
class SheetsNode;

class SheetNode : public Node {
public:
  SheetNode(World &world, std::string kind, WorkbookNode *workbook, std::string name)
      : Node(world, std::move(kind)), workbook(workbook), name(std::move(name)) {}
  std::string Describe() const override;
  bool is_chart() const { return kind() == "Chart"; }
  WorkbookNode *workbook;
  std::string name;
};

class WorkbookNode : public Node {
public:
  WorkbookNode(World &world, std::string path, const std::string &definition);
  std::string Describe() const override { return "Workbook(" + name + ")"; }
  std::vector<SheetNode *> Filtered(const std::string &kind) const; // "" for all
  SheetNode *FindSheet(const std::string &name) const;
  void AddWorksheet(const std::string &name); // at the end, without values
  std::string path;
  std::string name;
  std::vector<SheetNode *> sheets;
  SheetNode *active_sheet = nullptr;
  SheetsNode *all = nullptr, *worksheets = nullptr, *charts = nullptr;

protected:
  const std::vector<Member> &Members() const override;
  HRESULT Handle(const Member &member, WORD flags, const Call &call) override;
};

// Made when the server's class factory is asked for an application.
IDispatch *NewApplication();

// Texts of values as the journal writes them: "I4:2", "BSTR:EX1", "DISPATCH:Range(EX1!a:b)".
std::string DescribeVariant(const VARIANT &v);

} // namespace trevallo::testserver
