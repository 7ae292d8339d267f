#!/usr/bin/env python3
"""Generates src/reports/StandardFontWidths.cpp from Adobe's Core 14 AFM files.

The tables were generated once and are checked in; run this again only to
regenerate them. Debian's libpdfbox2-java ships the fourteen AFM files, with
Adobe's read-me, inside its jar:

    apt-get install libpdfbox2-java
    python3 tools/afm/generate_widths.py > src/reports/StandardFontWidths.cpp

Each table holds, for every byte value, the advance width (WX) of the glyph
that the AFM file places at that code (its C field) in the font's built-in
encoding; codes without a glyph are 0.

A second set of tables holds the widths of the glyphs that WinAnsiEncoding
(the encoding the writer's font objects declare) puts at each code, taken by
glyph name from the same AFM files: these are the glyphs a viewer draws. The
names come from Windows code page 1252 and the Adobe Glyph List that the jar
also ships. Symbol and ZapfDingbats keep their built-in encodings.
"""

import argparse
import html
import re
import sys
import zipfile

DEFAULT_JAR = "/usr/share/java/pdfbox2.jar"
AFM_FOLDER = "org/apache/pdfbox/resources/afm/"
GLYPH_LIST = "org/apache/pdfbox/resources/glyphlist/glyphlist.txt"

# Fonts that ignore a declared text encoding and keep their own.
SYMBOLIC_FONTS = {"Symbol", "ZapfDingbats"}

# In the order of the writer's font numbers 1 to 14.
FONT_NAMES = [
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Symbol",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "ZapfDingbats",
]


def parse_afm(text):
    """Returns (notice lines, {code: width}, {glyph name: width}) of one AFM file."""
    notices = []
    widths = {}
    named = {}
    in_metrics = False

    for raw_line in text.splitlines():
        line = raw_line.strip()
        if line.startswith("Notice "):
            notices.append(line.split(" ", 1)[1])
        elif line.startswith("StartCharMetrics"):
            in_metrics = True
        elif line.startswith("EndCharMetrics"):
            in_metrics = False
        elif in_metrics and line:
            fields = {}
            for part in line.split(";"):
                words = part.split()
                if len(words) >= 2:
                    fields[words[0]] = words[1]
            code = int(fields["C"])
            width = int(float(fields["WX"]))
            if 0 <= code <= 255:
                widths[code] = width
            if "N" in fields:
                named[fields["N"]] = width

    return notices, widths, named


def win_ansi_glyph_names(glyph_list):
    """{code: glyph name} of WinAnsiEncoding."""
    names_of = {}
    for line in glyph_list.splitlines():
        if line.startswith("#") or ";" not in line:
            continue
        name, codes = line.split(";", 1)
        if " " in codes.strip():
            continue
        names_of.setdefault(int(codes, 16), []).append(name)

    encoding = {}
    for code in range(32, 256):
        try:
            character = bytes([code]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        if code == 127:
            continue
        encoding[code] = names_of[ord(character)]

    # The encoding shows a plain space at the no-break space and a hyphen at
    # the soft hyphen; its unused codes above 32 show the bullet.
    encoding[0xA0] = ["space"]
    encoding[0xAD] = ["hyphen"]
    for code in (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D):
        encoding[code] = ["bullet"]
    return encoding


def win_ansi_widths(named, encoding):
    widths = {}
    for code, names in encoding.items():
        found = [n for n in names if n in named]
        if not found:
            sys.exit("No glyph for WinAnsi code %d (%s)" % (code, ", ".join(names)))
        widths[code] = named[found[0]]
    return widths


def table_lines(name_and_widths):
    out = []
    for index, (name, widths) in enumerate(name_and_widths):
        out.append("        // " + str(index + 1) + ": " + name)
        out.append("        {{")
        for row in range(16):
            values = [str(widths.get(row * 16 + column, 0)).rjust(4) for column in range(16)]
            out.append("            " + ",".join(values) + ",")
        out.append("        }},")
    return out


def read_me_paragraph(markup):
    """The licence paragraph of Adobe's read-me, as plain text."""
    match = re.search(r'<td width="300">(.*?)<font', markup, re.S)
    if match is None:
        sys.exit("The read-me of the AFM files has no licence paragraph")
    return " ".join(html.unescape(match.group(1)).split())


def wrap_comment(text, width=76):
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = word if not line else line + " " + word
    if line:
        lines.append(line)
    return ["    " + l for l in lines]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jar", default=DEFAULT_JAR, help="jar that holds the AFM files")
    args = parser.parse_args()

    with zipfile.ZipFile(args.jar) as jar:
        read_me = read_me_paragraph(jar.read(AFM_FOLDER + "MustRead.html").decode("latin-1"))
        fonts = [parse_afm(jar.read(AFM_FOLDER + name + ".afm").decode("latin-1"))
                 for name in FONT_NAMES]
        encoding = win_ansi_glyph_names(jar.read(GLYPH_LIST).decode("latin-1"))

    shown = [widths if name in SYMBOLIC_FONTS else win_ansi_widths(named, encoding)
             for name, (_, widths, named) in zip(FONT_NAMES, fonts)]


    out = []
    out.append("/*  Advance widths of the fourteen standard PDF fonts, generated by")
    out.append("    tools/afm/generate_widths.py from Adobe's Core 14 AFM files.")
    out.append("")
    out.append("    Modified from the AFM files: only the advance width (WX) of each glyph")
    out.append("    is kept, stored at its code in the font's built-in encoding and, in")
    out.append("    the second set of tables, at its code in WinAnsiEncoding; names,")
    out.append("    bounding boxes, kerning and all other metrics are left out.")
    out.append("")
    out.append("    Notices of the AFM files, quoted as the files give them:")
    for name, (notices, _, _) in zip(FONT_NAMES, fonts):
        for notice in notices:
            out.extend(wrap_comment(name + ".afm: " + notice))
    out.append("")
    out.append("    From the read-me that accompanies the AFM files:")
    out.extend(wrap_comment(read_me))
    out.append("*/")
    out.append("")
    out.append('#include "reports/StandardFontWidths.h"')
    out.append("")
    out.append("namespace")
    out.append("{")
    out.append("    // Rows of sixteen codes: 0-15, 16-31, ... 240-255.")
    out.append("    constexpr StandardFontWidthTable widthTables[14] =")
    out.append("    {")
    out.extend(table_lines([(name, widths) for name, (_, widths, _) in zip(FONT_NAMES, fonts)]))
    out.append("    };")
    out.append("")
    out.append("    // The same fonts at the codes of WinAnsiEncoding; Symbol and ZapfDingbats")
    out.append("    // keep their own encodings.")
    out.append("    constexpr StandardFontWidthTable shownWidthTables[14] =")
    out.append("    {")
    out.extend(table_lines(list(zip(FONT_NAMES, shown))))
    out.append("    };")
    out.append("}")
    out.append("")
    out.append("const StandardFontWidthTable* standardFontWidths (int font)")
    out.append("{")
    out.append("    if (font < 1 || font > 14)")
    out.append("        return nullptr;")
    out.append("")
    out.append("    return &widthTables[font - 1];")
    out.append("}")
    out.append("")
    out.append("const StandardFontWidthTable* standardFontShownWidths (int font)")
    out.append("{")
    out.append("    if (font < 1 || font > 14)")
    out.append("        return nullptr;")
    out.append("")
    out.append("    return &shownWidthTables[font - 1];")
    out.append("}")

    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
