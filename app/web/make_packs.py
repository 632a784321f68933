#!/usr/bin/env python3
"""Packs the browser build's resources (and the UI font) into the files the page fetches.

    make_packs.py SPEC RESOURCES FONT OUT

SPEC is app/web/packs.json. Writes OUT/<name>.pack for every pack and OUT/packs.json, the list
the page reads: [{"name", "file", "bytes", "opens"}] in fetch order. A pack is a little-endian
32-bit length, that many bytes of JSON ({"files": [[path, size], ...]}, paths under the game's
file system: "resources/..." and "fonts/..."), then the files' bytes in that order.

PNGs are recompressed losslessly with optipng where it is installed, and the cut font is made
with fontTools (pyftsubset) where it is installed; without them the files go in as they are
(the whole font in the first pack).
"""
import fnmatch
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

FONT_PATH = "fonts/DejaVuSans.ttf"
SKIPPED = ("app_icons/",)  # the page's own icons, not the game's


def resource_files(root):
    out = []
    for folder, _, names in os.walk(root):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if not rel.startswith(SKIPPED):
                out.append(rel)
    return sorted(out)


def optimised_png(path, work):
    """The PNG recompressed losslessly (same pixels), or the file as it is."""
    if not shutil.which("optipng"):
        return path
    copy = os.path.join(work, "png-%d.png" % len(os.listdir(work)))
    shutil.copyfile(path, copy)
    done = subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", copy], capture_output=True)
    return copy if done.returncode == 0 and os.path.getsize(copy) <= os.path.getsize(path) else path


def cut_font(font, characters, work):
    """The font cut to the characters, or None when no subsetter is installed."""
    out = os.path.join(work, "font-cut.ttf")
    commands = []
    if shutil.which("pyftsubset"):
        commands.append(["pyftsubset"])
    for python in (sys.executable, "/usr/bin/python3"):
        commands.append([python, "-m", "fontTools.subset"])
    for command in commands:
        try:
            done = subprocess.run(command + [font, "--unicodes=" + characters, "--output-file=" + out],
                                  capture_output=True)
        except OSError:
            continue
        if done.returncode == 0 and os.path.exists(out):
            return out
    return None


def write_pack(path, entries):
    """entries: (name in the game's file system, file on disk)."""
    index = [[name, os.path.getsize(source)] for name, source in entries]
    header = json.dumps({"files": index}, separators=(",", ":")).encode()
    with open(path, "wb") as out:
        out.write(struct.pack("<I", len(header)))
        out.write(header)
        for _, source in entries:
            with open(source, "rb") as f:
                shutil.copyfileobj(f, out)
    return os.path.getsize(path)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    spec_path, root, font, out_dir = sys.argv[1:]
    with open(spec_path) as f:
        spec = json.load(f)
    packs = spec["packs"]
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="arcwyn-packs-")
    try:
        contents = {p["name"]: [] for p in packs}
        for rel in resource_files(root):
            home = next((p for p in packs if any(fnmatch.fnmatchcase(rel, pat) for pat in p["files"])), packs[-1])
            source = os.path.join(root, rel)
            if rel.endswith(".png"):
                source = optimised_png(source, work)
            contents[home["name"]].append(("resources/" + rel, source))
        cut = None
        if any(p.get("font") == "cut" for p in packs):
            cut = cut_font(font, spec["cutFont"], work)
        for p in packs:
            kind = p.get("font")
            if kind == "cut":
                contents[p["name"]].insert(0, (FONT_PATH, cut or font))
            elif kind == "whole" and cut:
                contents[p["name"]].append((FONT_PATH, font))
        listing = []
        for p in packs:
            file = p["name"] + ".pack"
            size = write_pack(os.path.join(out_dir, file), contents[p["name"]])
            listing.append({"name": p["name"], "file": file, "bytes": size, "opens": p["opens"],
                            "files": len(contents[p["name"]])})
        with open(os.path.join(out_dir, "packs.json"), "w") as f:
            json.dump(listing, f, indent=1)
        for item in listing:
            print("pack %-8s %4d files %9d bytes" % (item["name"], item["files"], item["bytes"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
