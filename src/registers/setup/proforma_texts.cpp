/*
 * Loads and stores the one row of `fatextopro`. A load inserts a row with both texts blank when it
 * finds none, and a save inserts when its update reaches no row.
 */
#include "registers/setup/proforma_texts.h"
#include "core/session_core.h"

namespace nivar::setup {
namespace {

const Message failure{"{error}", Icon::Stop, "Error"};

} // namespace

Row loadProformaTexts(Session& session) {
    const Statements db = session.db.orSay(failure);
    const std::optional<Row> texts = db.find("fatextopro");
    return texts ? *texts : db.insertAndRead("fatextopro", {{"cobligapro", ""}, {"ctextgaran", ""}});
}

void saveProformaTexts(Session& session, const Row& texts, const std::optional<PostingRight>& right) {
    const Statements db = session.db.orSay(failure);
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // No key is given: the table has a single row.
    if (db.update("fatextopro", texts.values(), {}) == 0)
        db.insert("fatextopro", texts.values());
    transaction.commit();
}

} // namespace nivar::setup
