// Class identifiers and journal members of the test automation server, shared by the server and
// the tests that register and drive it.
#pragma once

#include <windows.h>

namespace trevallo::testserver {

// The application ("Excel.Application" points at one of these), in-process and out-of-process.
// {6A1C7E20-5B1D-4C71-9E21-3D5A0B7F4E01}
inline constexpr CLSID kInProcessApplication = {
    0x6a1c7e20, 0x5b1d, 0x4c71, {0x9e, 0x21, 0x3d, 0x5a, 0x0b, 0x7f, 0x4e, 0x01}};
// {6A1C7E20-5B1D-4C71-9E21-3D5A0B7F4E02}
inline constexpr CLSID kLocalApplication = {
    0x6a1c7e20, 0x5b1d, 0x4c71, {0x9e, 0x21, 0x3d, 0x5a, 0x0b, 0x7f, 0x4e, 0x02}};
// The journal: what the server recorded, and how the test sets it up.
// {6A1C7E20-5B1D-4C71-9E21-3D5A0B7F4E03}
inline constexpr CLSID kInProcessJournal = {
    0x6a1c7e20, 0x5b1d, 0x4c71, {0x9e, 0x21, 0x3d, 0x5a, 0x0b, 0x7f, 0x4e, 0x03}};
// {6A1C7E20-5B1D-4C71-9E21-3D5A0B7F4E04}
inline constexpr CLSID kLocalJournal = {
    0x6a1c7e20, 0x5b1d, 0x4c71, {0x9e, 0x21, 0x3d, 0x5a, 0x0b, 0x7f, 0x4e, 0x04}};
// Registered nowhere: the identifier resolves but the class does not.
// {6A1C7E20-5B1D-4C71-9E21-3D5A0B7F4E0F}
inline constexpr CLSID kUnregisteredClass = {
    0x6a1c7e20, 0x5b1d, 0x4c71, {0x9e, 0x21, 0x3d, 0x5a, 0x0b, 0x7f, 0x4e, 0x0f}};

// Identifies the server's own objects when they come back as arguments.
// {6A1C7E20-5B1D-4C71-9E21-3D5A0B7F4E10}
inline constexpr IID kModelNodeInterface = {
    0x6a1c7e20, 0x5b1d, 0x4c71, {0x9e, 0x21, 0x3d, 0x5a, 0x0b, 0x7f, 0x4e, 0x10}};

// The description of FailNext that makes the call answer False, as Chart.Export does when
// Excel's graphic filter wrote nothing.
inline constexpr const char *kAnswersFalse = "=False";

// The journal's members, invoked by DISPID.
enum JournalMember : DISPID {
  // DefineWorkbook(path, sheets): what Workbooks.Open(path) opens. `sheets` is a "|"-separated
  // list of "W:<name>:<column B numbers, comma-separated>" and "C:<name>".
  kDefineWorkbook = 1,
  kLog = 2,                   // get: every recorded call, one line each
  kFailNext = 3,              // FailNext("<Kind>.<Member>", description): DISP_E_EXCEPTION once
                              // (kAnswersFalse: the call answers False instead)
  kRejectNext = 4,            // RejectNext(n): the next n incoming calls are rejected as busy
  kLiveWorlds = 5,            // get: applications not yet released
  kOutstandingReferences = 6, // get: references held on objects of those applications
  kSheetOrder = 7, // SheetOrder(path): the sheet names of the workbook opened from path, "|"-joined
  kClear = 8,      // forget everything recorded and set up
  kRejected = 9,   // get: how many calls were rejected so far
  kProcessId = 10, // get: the server's process, so that a test can wait for it to end
  // AddWorksheetOnNext("<Kind>.<Member>", path, name): right after the next such call made while
  // the workbook opened from path is open, a worksheet `name` is appended to it, once.
  kAddWorksheetOnNext = 11,
};

} // namespace trevallo::testserver
