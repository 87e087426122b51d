#pragma once

#include "base/table.h"
#include "core/form_rights.h"
#include "output/layout.h"

namespace nivar {

class Session;

/// The article on the sale codes' screen, with its code, flag and index as the screen shows them.
struct ArticleSaleCode {
    QString cnumproduc, cnomproduc, cidventa;
    bool nactivo = false;
    int nindiccdve = 0;
};

/// The articles' sale codes (kind "IN"), ordered by that column: `cnumproduc`, `cnomproduc` or `cidventa`. A failed
/// read says "Error cargando los códigos de venta definidos." and answers no rows.
Table articleSaleCodes(Session& session, const QString& order = "cnomproduc");

/// The article of that number, padded to 15, with its code: active and index 1 when it has none yet. Everything
/// empty when the number is empty, unknown or cannot be read.
ArticleSaleCode loadArticleSaleCode(Session& session, const QString& typed);

/// Saves the article's code: a code another item holds is refused, naming the holder; replacing the article's own
/// code asks first. Each change is one statement, before which the form's right is read again, after any question.
void saveArticleSaleCode(Session& session, const ArticleSaleCode& article,
                         const std::optional<PostingRight>& right = {});

/// Deletes the sale code, after asking; the form's right is read again just before.
void deleteSaleCode(Session& session, const QString& cidventa, const std::optional<PostingRight>& right = {});

/// The list as it stands, `farecodven`, or "No existen datos para imprimir".
void printSaleCodes(Session& session, const Table& list);

/// The layout `farecodven`.
std::vector<Layout> saleCodeLayouts();

} // namespace nivar
