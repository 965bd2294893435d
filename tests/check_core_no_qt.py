#!/usr/bin/env python3
"""Fails when a file of the core (model, link, protocol, the simulator, the core halves of
graph and presets) includes a Qt header. The UI halves of graph/ and presets/ live in files
whose names end in "widget", "view" or "dialog" and may include Qt."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
core_dirs = ["src/model", "src/link", "src/protocol", "src/graph", "src/presets", "sim"]
ui_suffixes = ("widget", "view", "dialog")
include_qt = re.compile(r'^\s*#\s*include\s*[<"](Q[A-Za-z]|qt)', re.MULTILINE)

bad = []
for d in core_dirs:
    for path in sorted((root / d).rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc"):
            continue
        if d in ("src/graph", "src/presets") and path.stem.endswith(ui_suffixes):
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
