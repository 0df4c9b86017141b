#!/usr/bin/env python3
"""Regenerate the part drawings and skeleton files of the game's animated figures.

Each recipe in recipes/ builds one figure (figkit.Fig); this writes assets-src/anim/<figure>/<part>.svg
and assets-src/anim/<figure>/skeleton.json. tools/assets/build-anim renders those into assets/anim/.

  generate.py            every figure
  generate.py driver     only the named figures
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True     # keep the source folder free of caches

RECIPES = ["driver", "menu", "map", "figure_City", "figure_Jungle", "figure_Farm", "figure_Desert",
           "figure_Castle", "figure_Winter"]


def main(argv):
    names = argv or RECIPES
    for name in names:
        if name not in RECIPES:
            print("unknown figure %s (known: %s)" % (name, ", ".join(RECIPES)))
            return 1
    for name in names:
        mod = importlib.import_module("recipes." + name)
        fig = mod.build()
        doc = fig.write(os.path.join(HERE, fig.name))
        print("%-14s %2d bones %2d slots %3d pictures  animations: %s" % (
            fig.name, len(doc["bones"]), len(doc["slots"]), len(fig.atts), ", ".join(doc["animations"])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
