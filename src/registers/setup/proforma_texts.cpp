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

void saveProformaTexts(Session& session, const Row& texts) {
    const Statements db = session.db.orSay(failure);
    if (db.update("fatextopro", texts.values(), {}) == 0)
        db.insert("fatextopro", texts.values());
}

} // namespace nivar::setup
