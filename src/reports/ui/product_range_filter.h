/*
 * Builds one row of filters from pointers to option members, so that screens with different option
 * types share the same tick box and pair of code boxes, which are usable only while the box is
 * ticked.
 */
#pragma once

#include "base/texts.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"

namespace nivar {

/// A tick box and a code range of 15 characters, each code padded with zeros when left; `ticking` starts them.
template <class Options>
Item productRange(bool Options::*ticked, QString Options::*first, QString Options::*last, const QString& caption,
                  const QString& to, std::pair<QString, QString> ticking) {
    const auto code = [ticked](QString Options::*member, const QString& name) {
        // A blank code skips the padding and stays blank.
        return filter(member, entry(name).width(18).maxLength(15).onLeave(changing<Options>([member](Options& o) {
                   if (!(o.*member).trimmed().isEmpty())
                       o.*member = zeroPadded((o.*member).trimmed(), 15);
               })))
            .enabledIf(when(ticked));
    };
    return Across{filter(ticked, check("chkProducto", caption).onChange(changing<Options>([=](Options& options) {
                      // Unticking empties both codes, so the disabled boxes keep no limit from an
                      // earlier range.
                      options.*first = options.*ticked ? ticking.first : QString();
                      options.*last = options.*ticked ? ticking.second : QString();
                  }))),
                  code(first, "cnumproduc1"), etiqueta(to), code(last, "cnumproduc2")};
}

} // namespace nivar
