/*
 * Round-trips a workbook through a file in a temporary folder, deleted when the constructor
 * returns; lookups then use the sheet in memory.
 */
#include "saved_sheet.h"
#include "output/sheet_reader.h"

#include <QTemporaryDir>

namespace nivar {

SavedSheet::SavedSheet(const Workbook& workbook) {
    const QTemporaryDir folder;
    workbook.save(folder.filePath("hoja.xlsx"));
    sheet_ = std::make_shared<const Sheet>(readFirstSheet(folder.filePath("hoja.xlsx")));
}

Value SavedSheet::cell(int row, int column) const {
    return sheet_->cell(row, column);
}

} // namespace nivar
