#!/usr/bin/env python3
"""Who may include whom: every #include "..." of every C++ file in the tree, checked against the
table below (RULES), which the test suite runs.

A file belongs to the row of its own folder (ui/qt/x.cpp to "ui/qt", not "ui"); a folder of
sources without a row is refused, so that no new folder goes unchecked. A file may include its
own folder's headers, base/'s, and those its row names: folders (all their headers), faces (the
headers a folder offers callers) and "tests of <folder>" (for a test folder: what <folder> may
include, <folder> itself and tests/support). A row names the folders whose libraries its
library links. The rows of the workbook layers are not written here: they are read from the
trevallo_workbook_layer calls of workbook/CMakeLists.txt, whose links are their truth.

An include is resolved as the compiler resolves it: against the including file's folder first,
then against the top of the tree, so "../x.h" and "y.h" count as much as "dir/y.h". One that
names no file of ours (a system or library header) is not checked; one that leaves the tree, or
names a folder of ours without a file there, is refused.

Usage: check_layers.py [ROOT]   (ROOT: the top of the tree; by default the one holding this script)
Exit 0 when every include is allowed; 1 with one line per refusal otherwise.
"""

import os
import re
import sys

# What a caller outside a folder may include of it.
FACES = {
    # The headers directly in workbook/ (listed in workbook/CMakeLists.txt); the layers below
    # them are the engine's own.
    "workbook face": "workbook/*.h",
    "render face": [
        "render/chart_drawing.h",
        "render/chart_painter.h",
        "render/chart_image_writer.h",
        "render/chart_report_writer.h",
        "render/not_drawn_warning.h",
        "render/result/chart_drawing_from_result.h",
        "render/gdiplus/gdiplus_chart_picture.h",
    ],
}

TEST_SUPPORT = ["tests/support"]  # shared by every test folder

# folder: what it may include besides its own headers and base/'s.
RULES = {
    "base": [],  # included by every folder, includes nothing of ours
    "engine": [],
    "workbook": ["engine", "workbook/*"],  # the face re-exports the layers' types
    # "workbook/<layer>": read from workbook/CMakeLists.txt
    "excel": ["engine"],
    "render": [],
    "render/result": ["render", "workbook face"],
    "render/gdiplus": ["render"],  # the Windows painter draws from the toolkit-free layout
    "ui": ["engine", "workbook face", "render face"],
    "ui/qt": ["ui", "engine", "render face"],
    "ui/win32": ["ui", "engine", "excel"],
    "app": ["engine", "excel", "ui", "ui/qt", "ui/win32", "workbook face", "render face"],
    "bench": ["engine", "app", "ui", "ui/qt", "workbook face", "render face"],
    "resources": [],
    "tests/support": ["ui"],  # the window's test doubles stand in for ui/'s ports
    "tests/base": ["tests of base"],
    "tests/engine": ["tests of engine"],
    "tests/app": ["tests of app"],
    "tests/render": ["tests of render", "tests of render/result"],
    # The Windows painter's tests, and the Qt painter's reference picture they compare with.
    "tests/render_win32": ["tests of render/gdiplus", "render face"],
    "tests/ui_core": ["tests of ui"],
    "tests/ui": ["tests of ui/qt"],
    "tests/ui/screenshots": ["tests of ui/qt"],
    # The Windows window's run tests share the Excel tests' automation server and fixture, and
    # read the result back with the embedded engine.
    "tests/win32": ["tests of ui/win32", "tests/excel", "workbook face"],
    "tests/win32/probe": [],  # reads the window's pixels: Win32 only
    # The Excel run is compared with the embedded engine's on the same files.
    "tests/excel": ["tests of excel", "tests/excel/server", "workbook face"],
    "tests/excel/server": [],  # the test automation server: COM only
    # The readers' fuzz targets feed each layer's reader directly.
    "tests/fuzz": ["workbook/*"],
    "tests/workbook/support": ["workbook/drawingml", "workbook/text"],
    # "tests/workbook/<layer>": "tests of workbook/<layer>" and tests/workbook/support, and:
    "tests/workbook/xlsx": ["workbook/open"],  # packages written are read back through open/
    "tests/workbook/formula": ["workbook/open"],  # the fixtures are opened as a run opens them
}


SOURCE_EXTENSIONS = (".h", ".hpp", ".c", ".cc", ".cpp", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LAYER_CALL = re.compile(r"^trevallo_workbook_layer\(([^)]*)\)", re.MULTILINE)


def workbook_layers(root):
    """The rows of the workbook layers: each layer's folder and the folders it links."""
    with open(os.path.join(root, "workbook", "CMakeLists.txt"), encoding="utf-8") as f:
        text = re.sub(r"#.*", "", f.read())
    layers = {}
    for call in LAYER_CALL.finditer(text):
        words = call.group(1).split()
        linked = []
        for word in words[1:]:
            if word.startswith("trevallo_workbook_"):
                linked.append("workbook/" + word[len("trevallo_workbook_"):])
            elif word == "trevallo_engine":
                linked.append("engine")
        layers["workbook/" + words[0]] = linked
    return layers


def full_rules(root):
    """Every row, with the workbook layers' read in and the table's shorthands spelled out."""
    layers = workbook_layers(root)
    rules = dict(layers)
    for folder, allowed in RULES.items():
        rules[folder] = list(allowed)
    for layer in layers:
        test_folder = "tests/" + layer
        rules[test_folder] = (["tests of " + layer, "tests/workbook/support"] +
                              RULES.get(test_folder, []))
    for folder, allowed in rules.items():
        expanded = []
        for entry in allowed:
            if entry == "workbook/*":  # every layer
                expanded += sorted(layers)
            elif entry.startswith("tests of "):  # X, what X may include, the test support
                tested = entry[len("tests of "):]
                expanded += [tested] + rules[tested] + TEST_SUPPORT
            else:
                expanded.append(entry)
        rules[folder] = expanded
    return rules


def folder_of(path, rules):
    """The row a file (or header) belongs to: its own folder's, None when it has none."""
    folder = os.path.dirname(path)
    return folder if folder in rules else None


def face_headers(root, name):
    face = FACES[name]
    if isinstance(face, str):  # "folder/*.h": the headers directly in that folder
        folder = os.path.dirname(face)
        names = os.listdir(os.path.join(root, folder)) if os.path.isdir(
            os.path.join(root, folder)) else []
        headers = {folder + "/" + n for n in names if n.endswith(".h")}
    else:
        headers = set(face)
    return headers


def allowed_headers(root, folder, rules):
    """The folders a file of `folder` may include wholly, and the single headers besides."""
    folders = {folder, "base"}
    headers = set()
    for entry in rules[folder]:
        if entry in FACES:
            headers |= face_headers(root, entry)
        else:
            folders.add(entry)
    return folders, headers


def resolve(root, top_folders, including, name):
    """The header an include names, relative to the top of the tree; None when it is not ours,
    "missing" when it should be but is not there."""
    for base in (os.path.dirname(including), ""):
        candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        if candidate.startswith("../"):
            return "missing"  # outside the tree
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return "missing" if name.split("/")[0] in top_folders else None


def may_include(folder, rules):
    names = [folder + "/", "base/"] + sorted(
        entry if entry in FACES else entry + "/" for entry in set(rules[folder]))
    return ", ".join(names)


def source_files(root):
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")) and
                         not (relative == "tests" and d == "fixtures"))
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")


def check(root):
    """The refusals, one line each."""
    rules = full_rules(root)
    top_folders = {p for p in os.listdir(root) if os.path.isdir(os.path.join(root, p))}
    refusals = []
    for path in source_files(root):
        folder = folder_of(path, rules)
        if folder is None:
            refusals.append(f"{path}: its folder has no row in the layer table "
                            f"(scripts/check_layers.py): say what it may include")
            continue
        folders, headers = allowed_headers(root, folder, rules)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            header = resolve(root, top_folders, path, name)
            if header is None:
                continue
            if header == "missing":
                refusals.append(f'{path}:{number}: #include "{name}" names no header of the tree')
                continue
            owner = folder_of(header, rules)
            if owner in folders or header in headers:
                continue
            refusals.append(f'{path}:{number}: #include "{name}" reaches into {owner}/, which '
                            f"{folder}/ may not include (it may: {may_include(folder, rules)})")
    return refusals


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(
        __file__)))
    refusals = check(root)
    for refusal in refusals:
        print(refusal)
    if refusals:
        print(f"{len(refusals)} refused by the layer table in scripts/check_layers.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
