#pragma once

#include "output/workbook.h"

#include <memory>

/// A workbook saved as ".xlsx" and read back, for the tests that include the column writer of the reports, whose
/// column shares its name with the column of an import.
namespace nivar {

class Sheet;

class SavedSheet {
public:
    explicit SavedSheet(const Workbook& workbook);
    /// The cell as the file holds it, 1 for row 1 and column A.
    Value cell(int row, int column) const;

private:
    std::shared_ptr<const Sheet> sheet_;
};

} // namespace nivar
