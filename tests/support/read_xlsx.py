#!/usr/bin/python3
"""Reads a workbook with openpyxl, as a user's spreadsheet would, and prints it as JSON:
the sheet names and, per sheet, every written cell (value, type, bold, font size, alignment,
fill) and the column widths as stored. Exits 1 with the reason on stderr when the file does
not open."""

import json
import math
import sys

import openpyxl


def cell_json(cell):
    value = cell.value
    if isinstance(value, float) and not math.isfinite(value):
        value = str(value)
    fill = None
    if cell.fill is not None and cell.fill.fill_type == "solid":
        fill = cell.fill.fgColor.rgb
    return {
        "value": value,
        "type": cell.data_type,
        "python": type(value).__name__,
        "bold": bool(cell.font.b),
        "size": cell.font.sz,
        "align": cell.alignment.horizontal,
        "fill": fill,
    }


def main():
    try:
        # Opened as a stream: openpyxl judges a path by its extension, the content is what counts.
        with open(sys.argv[1], "rb") as stream:
            book = openpyxl.load_workbook(stream)
    except Exception as error:  # any reason the file does not open
        print(f"{type(error).__name__}: {error}", file=sys.stderr)
        return 1
    sheets = {}
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells[cell.coordinate] = cell_json(cell)
        widths = {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.customWidth}
        sheets[sheet.title] = {
            "cells": cells,
            "widths": widths,
            "merged": [str(r) for r in sheet.merged_cells.ranges],
            "max_row": sheet.max_row,
        }
    print(json.dumps({"sheetnames": book.sheetnames, "sheets": sheets}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
