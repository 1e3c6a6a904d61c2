#!/usr/bin/env python3
"""web/stamp-build.py SITE: names the build in SITE by the hash of its files and writes that name
in: the page asks for the game's files with it (index.html), and the offline copy (sw.js) keeps
every file of the build under it, so a page never meets another build's file."""
import hashlib
import json
import os
import sys

# Asked for with the build's name after a "?v=" (index.html, page.js's locateFile).
VERSIONED = ("page.js", "style.css", "velmora-parking.js", "velmora-parking.wasm", "velmora-parking.data")


def main():
    site = sys.argv[1]
    files = []
    for root, _, names in os.walk(site):
        for name in names:
            files.append(os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/"))
    files = sorted(f for f in files if f != "sw.js")
    digest = hashlib.sha256()
    for f in files:
        with open(os.path.join(site, f), "rb") as data:
            digest.update(f.encode() + b"\0" + hashlib.sha256(data.read()).digest())
    build = digest.hexdigest()[:12]
    kept = [f + "?v=" + build if f in VERSIONED else f for f in files]
    for name, replacements in (("index.html", {"__VELMORA_BUILD__": build}),
                               ("sw.js", {"__VELMORA_BUILD__": build, "__VELMORA_FILES__": json.dumps(kept)})):
        path = os.path.join(site, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for key, value in replacements.items():
            text = text.replace(key, value)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("web/stamp-build.py: build %s, %d files kept offline" % (build, len(kept)))


if __name__ == "__main__":
    main()
