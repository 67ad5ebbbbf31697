"""Reads every sheet of a workbook back with openpyxl and prints, as one
JSON object per sheet name: the first rows with each cell's kind (date,
number with its format, text), the frozen pane and the auto-filter."""
import datetime
import json
import sys

import openpyxl


def cell_value(cell):
    if cell.value is None:
        return None
    if isinstance(cell.value, (datetime.date, datetime.datetime)):
        return {"date": cell.value.strftime("%d/%m/%Y")}
    if isinstance(cell.value, (int, float)):
        return {"number": cell.value, "format": cell.number_format}
    return {"text": cell.value}


def main(path, rows):
    book = openpyxl.load_workbook(path)
    out = {}
    for sheet in book.worksheets:
        out[sheet.title] = {
            "rows": [[cell_value(c) for c in row] for row in sheet.iter_rows(max_row=rows)],
            "count": sheet.max_row,
            "freeze": sheet.freeze_panes,
            "filter": sheet.auto_filter.ref,
        }
    print(json.dumps({"sheets": book.sheetnames, "content": out}, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
