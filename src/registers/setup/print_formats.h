#pragma once

#include "core/form_rights.h"
#include "core/lookup.h"

namespace nivar::setup {

/// A print format as it is edited.
struct EditedPrintFormat {
    /// Columns of `faencimpre`.
    Row header;
    /// The 25 printable fields, with the columns of `fadetimpre` but the format's code.
    Table fields;
};

/// The 25 printable fields, none of them placed.
Table unplacedPrintFields();
Lookup printFormatLookup();

/// The format of that code, or the first one; refuses when there is none. One without field rows is announced
/// and comes back with its fields unplaced.
EditedPrintFormat cargar_formato(Session& session, const QString& cconsforma = {});
/// Checks the format and stores it with all its fields, in one transaction. A default format becomes the only one.
/// The save and the delete read the form's right again first, inside the transaction (`requirePostingRight`).
void savePrintFormat(Session& session, EditedPrintFormat format, bool isNew,
                     const std::optional<PostingRight>& right = {});
void deletePrintFormat(Session& session, const QString& cconsforma, const std::optional<PostingRight>& right = {});

} // namespace nivar::setup
