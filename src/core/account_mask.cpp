/*
 * Reads the mask from param01 on the older suite and from coparametr under RT80; otherwise no
 * query runs and the text stays empty.
 */
#include "core/account_mask.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {

QString getmascara(Session& session) {
    Value mask;
    tolerate(session, [&] {
        if (session.onOlderSuite())
            mask = session.db.value("select mascara from " + session.olderSuite("param01"));
        else if (session.interfase == "RT80")
            mask = session.db.value("select cmascaraco from coparametr");
    });
    return mask.text();
}

} // namespace nivar
