#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that the source folders are layers.

Each folder that holds product code is one library, declared in its own
CMakeLists.txt with add_library(); the libraries it may use are the matrix_*
targets its target_link_libraries() names. The check fails when
  - a folder declares no library or more than one,
  - a CMakeLists.txt compiles files of another folder,
  - a file includes a header from a folder its library does not depend on
    (directly or through the libraries it depends on),
  - the libraries' dependencies form a circle.
Tests, benchmarks and fuzz targets sit on top and may include anything.
Prints one line per finding and exits 1 when there is any.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Folders on top of every layer: they include what they test or measure.
TOP_FOLDERS = {"tests", "bench", "fuzz"}
# Folders without product code.
IGNORED = {"build", "cmake", "docs", "scripts", "forms", ".git", ".ci"}

ADD_LIBRARY = re.compile(r"add_library\(\s*(matrix_\w+)")
ADD_EXECUTABLE = re.compile(r"add_executable\(\s*([\w-]+)")
LINK_ANY = re.compile(r"target_link_libraries\(\s*([\w-]+)([^)]*)\)", re.S)
LINK = re.compile(r"target_link_libraries\(\s*(matrix_\w+)([^)]*)\)", re.S)
FOREIGN_SOURCE = re.compile(r"\$\{CMAKE_SOURCE_DIR\}/(\w+)/[\w./-]+\.(?:cpp|h)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s+"(\w+)/', re.M)


def code_folders():
    for path in sorted(ROOT.iterdir()):
        if path.is_dir() and path.name not in IGNORED and not path.name.startswith(("build", ".")):
            if (path / "CMakeLists.txt").exists() or any(path.glob("*.cpp")):
                yield path


def main():
    findings = []
    library_of = {}  # folder -> library
    folder_of = {}  # library -> folder
    uses = {}  # library -> libraries it names

    folders = list(code_folders())
    for folder in folders:
        if folder.name in TOP_FOLDERS:
            continue
        cmake = folder / "CMakeLists.txt"
        text = cmake.read_text() if cmake.exists() else ""
        libraries = ADD_LIBRARY.findall(text)
        if len(libraries) > 1:
            findings.append(f"{folder.name}/: declares {len(libraries)} libraries ({', '.join(libraries)}), "
                            "a folder is one")
            continue
        if not libraries and not ADD_EXECUTABLE.search(text):
            findings.append(f"{folder.name}/: declares no library")
            continue
        # A folder of programs only (the entry, a build tool) is a layer of its
        # own on top; its programs' links are its dependencies.
        library = libraries[0] if libraries else f"programs of {folder.name}/"
        for target in ADD_EXECUTABLE.findall(text):
            for _, rest in [m for m in LINK_ANY.findall(text) if m[0] == target]:
                uses.setdefault(library, set()).update(re.findall(r"\bmatrix_\w+", rest))
        library_of[folder.name] = library
        folder_of[library] = folder.name
        for match in FOREIGN_SOURCE.finditer(text):
            if match.group(1) != folder.name:
                findings.append(f"{folder.name}/CMakeLists.txt: compiles {match.group(0)} of another folder")
        for target, rest in LINK.findall(text):
            uses.setdefault(target, set()).update(re.findall(r"\bmatrix_\w+", rest))

    for library in list(uses):
        if library not in folder_of:
            # Programs of a folder (say matrix-console) are not libraries; their
            # links are checked through the folder's library.
            continue
        for used in uses[library]:
            if used not in folder_of:
                findings.append(f"{folder_of[library]}/: links {used}, which no folder declares")

    graph = {lib: {u for u in uses.get(lib, ()) if u in folder_of and u != lib} for lib in folder_of}

    # A circle, if any, named by its folders.
    state = {}
    stack = []

    def visit(lib):
        state[lib] = "open"
        stack.append(lib)
        for used in sorted(graph[lib]):
            if state.get(used) == "open":
                circle = stack[stack.index(used):] + [used]
                findings.append("circle: " + " -> ".join(folder_of[x] + "/" for x in circle))
            elif used not in state:
                visit(used)
        stack.pop()
        state[lib] = "done"

    for lib in sorted(graph):
        if lib not in state:
            visit(lib)

    def reachable(lib):
        seen, todo = set(), [lib]
        while todo:
            for used in graph[todo.pop()]:
                if used not in seen:
                    seen.add(used)
                    todo.append(used)
        return seen

    allowed = {folder_of[lib]: {folder_of[x] for x in reachable(lib)} | {folder_of[lib]} for lib in graph}
    for folder in folders:
        if folder.name not in allowed:
            continue
        for source in sorted(folder.rglob("*")):
            if source.suffix not in {".cpp", ".h"}:
                continue
            for included in INCLUDE.findall(source.read_text(errors="replace")):
                if included in library_of and included not in allowed[folder.name]:
                    rel = source.relative_to(ROOT)
                    findings.append(f"{rel}: includes {included}/, but {library_of[folder.name]} "
                                    f"does not depend on {library_of[included]}")

    for line in findings:
        print(line)
    if findings:
        print(f"check-layers: {len(findings)} finding(s)")
        return 1
    print(f"check-layers: {len(allowed)} layers, no circle, every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
