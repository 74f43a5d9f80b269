#!/usr/bin/env python3
"""The layer check on a tree of a few files: it accepts a tree that keeps the layers, and refuses
each wrong include planted in it, absolute or relative, naming the file and line.

The tree is made afresh in a temporary folder, with the real workbook/CMakeLists.txt, so that the
workbook layers' rows are read as the check reads them for the real tree.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(SOURCE, "scripts", "check_layers.py")

# A tree that keeps every rule: each file with the includes it holds.
CLEAN_TREE = {
    "engine/spreadsheet_automation.h": [],
    "workbook/text/utf8.h": [],
    "workbook/model/errors.h": ["workbook/text/utf8.h"],  # model links text
    "workbook/model/cell_value.h": ["errors.h", "../text/utf8.h", "<vector>"],
    "workbook/errors.h": ["workbook/model/errors.h"],  # the face re-exports its layers
    "render/chart_drawing.h": [],
    "render/number_format_text.h": ["chart_drawing.h"],
    "app/command_line.h": [],
    "app/main.cpp": ["command_line.h", "app/command_line.h", "engine/spreadsheet_automation.h",
                     "workbook/errors.h", "render/chart_drawing.h", "gtest/gtest.h"],
    "ui/view.cpp": ["../workbook/errors.h", "../render/chart_drawing.h"],
    "tests/app/main_test.cpp": ["app/command_line.h", "../../workbook/errors.h"],
}

# (file, include planted in it, what the refusal says)
PLANTED = [
    ("app/main.cpp", "workbook/model/errors.h",
     'app/main.cpp:7: #include "workbook/model/errors.h" reaches into workbook/model/, which app/ '
     "may not include"),
    ("ui/view.cpp", "../workbook/model/cell_value.h",
     'ui/view.cpp:3: #include "../workbook/model/cell_value.h" reaches into workbook/model/, '
     "which ui/ may not include"),
    # text links nothing (read from workbook/CMakeLists.txt)
    ("workbook/text/utf8.h", "../model/errors.h",
     'workbook/text/utf8.h:1: #include "../model/errors.h" reaches into workbook/model/, which '
     "workbook/text/ may not include"),
    # render's face is a list of headers, not the folder
    ("ui/view.cpp", "render/number_format_text.h",
     'ui/view.cpp:3: #include "render/number_format_text.h" reaches into render/, which ui/ may '
     "not include"),
    ("engine/spreadsheet_automation.h", "../app/command_line.h",
     'engine/spreadsheet_automation.h:1: #include "../app/command_line.h" reaches into app/, '
     "which engine/ may not include"),
    ("tests/app/main_test.cpp", "../../workbook/model/errors.h",
     'tests/app/main_test.cpp:3: #include "../../workbook/model/errors.h" reaches into '
     "workbook/model/, which tests/app/ may not include"),
    ("app/main.cpp", "../../outside.h",
     'app/main.cpp:7: #include "../../outside.h" names no header of the tree'),
    ("app/main.cpp", "workbook/no_such_header.h",
     'app/main.cpp:7: #include "workbook/no_such_header.h" names no header of the tree'),
    ("gadgets/gadget.cpp", "engine/spreadsheet_automation.h",
     "gadgets/gadget.cpp: its folder has no row in the layer table"),
]


def write_tree(root, tree):
    os.makedirs(os.path.join(root, "workbook"))
    shutil.copy(os.path.join(SOURCE, "workbook", "CMakeLists.txt"),
                os.path.join(root, "workbook", "CMakeLists.txt"))
    for path, includes in tree.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            for name in includes:
                f.write(f"#include {name}\n" if name.startswith("<") else f'#include "{name}"\n')


def run_check(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


class LayerCheckTest(unittest.TestCase):
    def test_accepts_a_tree_that_keeps_the_layers(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN_TREE)
            self.assertEqual(run_check(root), (0, ""))

    def test_refuses_each_planted_include(self):
        for path, include, refusal in PLANTED:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as root:
                tree = dict(CLEAN_TREE)
                tree[path] = tree.get(path, []) + [include]
                write_tree(root, tree)
                code, output = run_check(root)
                self.assertEqual(code, 1, output)
                lines = output.splitlines()
                self.assertEqual(len(lines), 2, output)  # the refusal and the count
                self.assertTrue(lines[0].startswith(refusal), output)


if __name__ == "__main__":
    unittest.main()
