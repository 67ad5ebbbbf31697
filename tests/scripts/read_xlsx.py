"""Reads a spreadsheet back with openpyxl and prints what the tests check,
as one JSON object: the sheets, every cell with its type, the header
cells' look, the frozen pane, the auto-filter and the column widths."""
import json
import sys

import openpyxl


def cell_value(cell):
    if cell.value is None:
        return None
    if isinstance(cell.value, (int, float)):
        return {"number": cell.value}
    return {"text": cell.value}


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    header = []
    for cell in sheet[1]:
        header.append({
            "bold": bool(cell.font.b),
            "color": (cell.font.color.rgb if cell.font.color is not None else None),
            "fill": cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None,
            "align": cell.alignment.horizontal,
        })
    widths = []
    for index in range(1, sheet.max_column + 1):
        letter = openpyxl.utils.get_column_letter(index)
        widths.append(sheet.column_dimensions[letter].width)
    print(json.dumps({
        "sheets": book.sheetnames,
        "rows": [[cell_value(c) for c in row] for row in sheet.iter_rows()],
        "header": header,
        "freeze": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
        "widths": widths,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
