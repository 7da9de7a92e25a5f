#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that includes between the top-level folders point one way.

Each folder has a rank; a file may include headers of its own folder and of
folders ranked lower, never of a folder ranked higher and never of another
folder of the same rank (two feature folders know nothing of each other).
A top-level folder that holds C++ sources and is not named below counts as a
feature folder, so a new feature needs no change here. The Qt-free folders
include no Qt header and no header of a folder that may use Qt.

Usage: check-layering.py [SOURCE_DIR]   (exit status 1 on any violation)
"""

import os
import re
import sys

# The chain, lowest first. Folders on one line share a rank.
CHAIN = [
    ["platform"],
    ["util"],
    ["engine"],
    ["database"],
    ["widgets"],
    # The installer uses the widgets but not the frame.
    ["frame", "setup"],
    None,  # the feature folders (FEATURES plus any folder not named here)
    # The programs: the application joins the features to the frame;
    # orvita-cli and the table tool use the Qt-free cores.
    ["app", "cli", "dist"],
    ["tests", "bench"],
]
FEATURES = ["addresses", "appointments", "exchange", "printing", "dialing", "sync"]
# Folders (or sub-folders) that use no Qt.
QT_FREE = ["platform", "util", "engine", "database", "exchange/core", "appointments/core"]
# Folders without C++ sources of their own.
NOT_CODE = {"build", "resources", "scripts", "cmake", ".git", ".ci"}
# The tests and benchmarks reach into every folder and into each other's helpers.
MAY_INCLUDE_SAME_RANK = {"tests", "bench"}

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def ranks(top_folders):
    rank = {}
    feature_rank = CHAIN.index(None)
    for i, folders in enumerate(CHAIN):
        for folder in folders or FEATURES:
            rank[folder] = i
    for folder in top_folders:
        rank.setdefault(folder, feature_rank)
    return rank


def qt_free(path):
    return any(path == f or path.startswith(f + "/") for f in QT_FREE)


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if rel == ".":
            dirnames[:] = [d for d in dirnames if d not in NOT_CODE and not d.startswith(".")]
            continue
        for name in filenames:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(rel, name).replace(os.sep, "/")


def check(root):
    files = sorted(sources(root))
    rank = ranks({f.split("/")[0] for f in files})
    errors = []
    for path in files:
        folder = path.split("/")[0]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, target = match.groups()
                closing = ">" if quote == "<" else '"'
                where = f"{path}:{number}: #include {quote}{target}{closing}"
                if quote == "<":
                    if qt_free(path) and re.match(r"Q[A-Za-z]", target):
                        errors.append(f"{where}: a Qt header in a Qt-free folder")
                    continue
                target_folder = target.split("/")[0]
                if "/" not in target or target_folder not in rank:
                    continue  # a header beside the file or a generated one
                if target_folder == folder:
                    pass
                elif rank[target_folder] > rank[folder]:
                    errors.append(f"{where}: {folder}/ may not include the higher {target_folder}/")
                    continue
                elif rank[target_folder] == rank[folder] and folder not in MAY_INCLUDE_SAME_RANK:
                    errors.append(f"{where}: {folder}/ and {target_folder}/ stand side by side; neither includes the other")
                    continue
                if qt_free(path) and not qt_free(target):
                    errors.append(f"{where}: a Qt-free folder includes a header that may use Qt")
    return len(files), errors


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    count, errors = check(os.path.abspath(root))
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"layering: {len(errors)} include(s) against the folder chain", file=sys.stderr)
        return 1
    if count == 0:
        print("layering: no sources found", file=sys.stderr)
        return 1
    print(f"layering: {count} files, every include points down the folder chain")
    return 0


if __name__ == "__main__":
    sys.exit(main())
