#!/usr/bin/env python3
"""Fails when a file of the core (model, link, protocol, the simulator, the core halves of
graph and presets) includes a Qt header. In graph/ and presets/ the files that their
CMakeLists.txt adds to vexo_ui (and the headers of the same name) are the UI half."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
core_dirs = ["src/model", "src/link", "src/protocol", "src/graph", "src/presets", "sim"]


def ui_stems(folder):
    """Stems of the files a folder's CMakeLists.txt adds to the vexo_ui target."""
    cmake = folder / "CMakeLists.txt"
    if not cmake.exists():
        return set()
    text = cmake.read_text(encoding="utf-8")
    stems = set()
    for block in re.findall(r"target_sources\(\s*vexo_ui\b(.*?)\)", text, re.S):
        stems.update(pathlib.Path(word).stem for word in block.split() if "." in word)
    return stems

include_qt = re.compile(r'^\s*#\s*include\s*[<"](Q[A-Za-z]|qt)', re.MULTILINE)

bad = []
for d in core_dirs:
    ui = ui_stems(root / d) if d in ("src/graph", "src/presets") else set()
    for path in sorted((root / d).rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc"):
            continue
        if path.stem in ui:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in include_qt.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            bad.append(f"{path.relative_to(root)}:{line}: {m.group(0).strip()}")

if bad:
    print("Core files include Qt headers:")
    print("\n".join(bad))
    sys.exit(1)
print(f"core is Qt-free ({', '.join(core_dirs)})")
