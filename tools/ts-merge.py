#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# After lupdate (cmake --build BUILD --target tqm4widgets_lupdate), merges the Japanese of translations/ja-*.tsv
# (lines "context<TAB>source<TAB>Japanese", "\n" for a line break, a backslash at the end
# of a line to go on in the next) into translations/tqm4clone_ja.ts, and fills English plural forms.
"""Usage: tools/ts-merge.py [--check]

Every line of translations/ja-*.tsv gives the Japanese of one text of the window: the
message of that context and source in translations/tqm4clone_ja.ts gets it as its
finished translation (every plural form of a "%n" text alike: Japanese has one).
translations/tqm4clone_en.ts is made anew from the texts with a number there, with their
English forms taken from the source: "%n block(s)" gives "%n block" and "%n blocks",
"(es)" alike.

A TSV line whose text lupdate did not find in the sources is reported and skipped.
With --check nothing is written. Either way the exit status is 1 when a message is left
without Japanese.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TRANSLATIONS = os.path.join(ROOT, "translations")
JA_TS = os.path.join(TRANSLATIONS, "tqm4clone_ja.ts")
EN_TS = os.path.join(TRANSLATIONS, "tqm4clone_en.ts")


def unescape(text):
    return re.sub(r"\\([ntr\\])", lambda m: {"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}[m.group(1)], text)


def read_tsv():
    entries = {}
    for path in sorted(glob.glob(os.path.join(TRANSLATIONS, "ja-*.tsv"))):
        with open(path, encoding="utf-8") as f:
            pending, first = "", 0
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not pending and (not line.strip() or line.startswith("#")):
                    continue
                # A line ending in one backslash goes on in the next (for long texts).
                if (len(line) - len(line.rstrip("\\"))) % 2 == 1:
                    first = first or number
                    pending += line[:-1]
                    continue
                line, pending = pending + line, ""
                number, first = first or number, 0
                parts = line.split("\t")
                if len(parts) != 3:
                    print(f"{path}:{number}: not context<TAB>source<TAB>Japanese", file=sys.stderr)
                    continue
                context, source, japanese = (unescape(p) for p in parts)
                entries[(context, source)] = (japanese, f"{os.path.basename(path)}:{number}")
    return entries


def set_translation(message, forms):
    translation = message.find("translation")
    if translation is None:
        translation = ET.SubElement(message, "translation")
    translation.attrib.pop("type", None)
    if message.get("numerus") == "yes":
        count = max(1, len(translation.findall("numerusform")))
        for child in list(translation):
            translation.remove(child)
        translation.text = None
        for i in range(count):
            form = ET.SubElement(translation, "numerusform")
            form.text = forms[min(i, len(forms) - 1)]
    else:
        translation.text = forms[0]


def unfinished(root):
    found = []
    for context in root.findall("context"):
        name = context.findtext("name")
        for message in context.findall("message"):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind == "unfinished":
                found.append((name, message.findtext("source")))
    return found


def write(tree, path):
    ET.indent(tree, space="    ")
    body = ET.tostring(tree.getroot(), encoding="unicode")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n")


def english_forms(source):
    one = source.replace("(s)", "").replace("(es)", "")
    other = source.replace("(s)", "s").replace("(es)", "es")
    return [one, other]


def main():
    check = "--check" in sys.argv[1:]
    status = 0

    ja = ET.parse(JA_TS)
    entries = read_tsv()
    used = set()
    for context in ja.getroot().findall("context"):
        name = context.findtext("name")
        for message in context.findall("message"):
            key = (name, message.findtext("source"))
            if key in entries:
                set_translation(message, [entries[key][0]])
                used.add(key)
    for key, (_, where) in sorted(entries.items(), key=lambda e: e[1][1]):
        if key not in used:
            print(f"{where}: no such text in the sources: {key[0]}: {key[1]!r}", file=sys.stderr)
    for name, source in unfinished(ja.getroot()):
        print(f"no Japanese: {name}\t{source!r}", file=sys.stderr)
        status = 1

    # English: the texts with a number, as the Japanese file has them, in their two forms.
    en_root = ET.Element("TS", {"version": ja.getroot().get("version", "2.1"), "language": "en_US"})
    for context in ja.getroot().findall("context"):
        numerus = [m for m in context.findall("message") if m.get("numerus") == "yes"]
        if not numerus:
            continue
        en_context = ET.SubElement(en_root, "context")
        ET.SubElement(en_context, "name").text = context.findtext("name")
        for message in numerus:
            en_message = ET.SubElement(en_context, "message", {"numerus": "yes"})
            ET.SubElement(en_message, "source").text = message.findtext("source")
            translation = ET.SubElement(en_message, "translation")
            ET.SubElement(translation, "numerusform")
            ET.SubElement(translation, "numerusform")
            set_translation(en_message, english_forms(message.findtext("source")))
    en = ET.ElementTree(en_root)

    if not check:
        write(ja, JA_TS)
        write(en, EN_TS)
    return status


if __name__ == "__main__":
    sys.exit(main())
