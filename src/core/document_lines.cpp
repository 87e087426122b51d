/*
 * Guards the opening of a line entry and looks up what the current mode enables.
 */
#include "core/document_lines.h"

namespace nivar {

bool LineModes::allows(const QString& control) const {
    for (const LineModeRule& rule : rules_) {
        if (rule.control.compare(control, Qt::CaseInsensitive) == 0)
            return rule.enabled[std::size_t(mode_)];
    }
    return true;
}

void LineModes::startNew() {
    // An entry already open is refused with an empty text, which erroress keeps silent.
    refuseIf(mode_ != LineMode::None, Message());
    mode_ = LineMode::New;
}

void LineModes::startModify() {
    refuseIf(mode_ != LineMode::None, Message());
    mode_ = LineMode::Modify;
}

} // namespace nivar
