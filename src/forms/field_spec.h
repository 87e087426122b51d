#pragma once

#include "base/refusal.h"
#include "base/table.h"
#include "forms/callbacks.h"

#include <QKeySequence>

namespace nivar {

struct Choice {
    QString caption;
    Value value;
};
using Choices = std::vector<Choice>;

/// The rows of a two-column result as choices: the first column is shown, the second stored.
Choices choicesOf(const Table& rows);

/// All that a description says about a field.
struct FieldRules {
    enum class Kind { Text, Number, Date, Combo, Check, Options, Memo };

    Kind kind = Kind::Text;
    QString name, column, label, tip, suffix, mask;
    Choices choices;
    FormCallback<Choices> choiceSource;
    std::optional<Value> initial;
    std::optional<Message> required;
    int maxLength = 0, width = 0, lines = 3, padTo = 0, points = 0;
    bool key = false, bound = true, inNew = true, inModify = true, inBrowse = false;
    /// Its column may be missing from an installation's database.
    bool optional = false;
    bool password = false, upperCase = false, notNegative = false, skipTab = false, vertical = false;
    bool verbatim = false, runsTogether = false, wide = false;
    /// A value that its rule refuses is emptied, not kept to be mended.
    bool emptiedWhenRefused = false;
    /// Enter on it while it is empty leaves the cursor there.
    bool staysOnEnterWhileEmpty = false;
    /// Tab on it while it is empty leaves the cursor there too.
    bool staysOnTabWhileEmpty = false;
    Condition enabledIf, shownIf;
    Action onEnter, onLeave, onChange, onSet, search;
    QKeySequence searchKey;
    /// What the field shows, read from the form's controller after every action (see `bound`).
    FormCallback<Value> shows;
};

/// The description of a field: campo("cnomunidad", "Descripción").required("Debe incluir ...").
/// On a maintenance form its length and digits come from its column. A column that the table lacks is a fault of the
/// description, unless the field is optional().
class FieldSpec {
public:
    FieldSpec(FieldRules::Kind kind, const QString& column, const QString& label);
    const FieldRules& rules() const { return *rules_; }

    /// The control's name, where it is not the column's.
    FieldSpec named(const QString& name) const;
    FieldSpec tip(const QString& text) const;
    /// A word after the box, such as "%" or "días".
    FieldSpec suffix(const QString& text) const;
    /// The width of the box, in characters.
    FieldSpec width(int characters) const;
    /// The box takes all the width there is.
    FieldSpec wide() const;
    FieldSpec lines(int count) const;
    /// Large bold type, to be read from a step away.
    FieldSpec large(int points = 20) const;
    /// Option buttons one under another.
    FieldSpec vertical() const;

    /// Part of the table's key: typed in new rows only.
    FieldSpec key() const;
    FieldSpec newOnly() const;
    FieldSpec modifyOnly() const;
    /// Shown and never typed in. On a maintenance form it is saved only when code has changed it.
    FieldSpec readOnly() const;
    /// Editable in browse mode too.
    FieldSpec alwaysEditable() const;
    /// Not a column of the form's table.
    FieldSpec unbound() const;
    /// Its column is one that an installation's database may lack; the field is hidden where it is absent.
    FieldSpec optional() const;
    FieldSpec skipTab() const;
    FieldSpec enabledIf(Condition condition) const;
    FieldSpec shownIf(Condition condition) const;

    /// Its value at the start and in each new row. Without one, lists, checks and options keep the last row's.
    FieldSpec initially(const Value& value) const;
    /// The refusal when it is empty at a save.
    FieldSpec required(const Message& message) const;
    FieldSpec maxLength(int characters) const;
    /// "9" a digit, "A" a letter, "X" anything, "!" anything in capitals; other characters type themselves.
    FieldSpec mask(const QString& mask) const;
    /// Only digits, zero-padded to that many on leaving.
    FieldSpec digits(int count) const;
    /// Any text, zero-padded to that width on leaving.
    FieldSpec zeroPadded(int width) const;
    FieldSpec upperCase() const;
    FieldSpec password() const;
    /// A negative number becomes 0 on leaving.
    FieldSpec notNegative() const;
    /// A multi-line text that keeps its line breaks and quotes.
    FieldSpec verbatim() const;
    /// A multi-line text whose typed line breaks are dropped, so that its lines run together; a text that the
    /// program puts in has its line breaks made blanks.
    FieldSpec runsTogether() const;

    /// A value that its rule refuses is emptied rather than kept for the user to mend: a scanned code, after which
    /// the next scan must go into an empty box. A bound field shows its controller's value again.
    FieldSpec emptiedWhenRefused() const;
    /// Enter on it while it is empty leaves the cursor there rather than moving on, as a scanner's box waits for the
    /// next scan after a second Enter; Tab still moves on.
    FieldSpec staysOnEnterWhileEmpty() const;
    /// Tab on it while it is empty leaves the cursor there as well, where the fields after it mean nothing without
    /// its value (the quick sale's line, whose discount and button wait for a product): a Tab typed ahead for the next
    /// line, behind a box that refused the code, finds the box for the next scan. Shift+Tab still goes back.
    FieldSpec staysOnTabWhileEmpty() const;

    /// When the focus comes to it, by the keyboard, the mouse or the program; not when its window becomes active
    /// again, as after a message box, so that what it says is not said twice.
    FieldSpec onEnter(Action action) const;
    /// When the user leaves it forwards, or otherwise after typing in it. A Refusal keeps the focus there.
    FieldSpec onLeave(Action action) const;
    /// On each change by the user.
    FieldSpec onChange(Action action) const;
    /// On each value given by the program, loading a row included.
    FieldSpec onSet(Action action) const;
    /// A search button inside the box, and the key that presses it while the box has the focus.
    FieldSpec search(Action action, const QKeySequence& key = Qt::Key_F3) const;

    /// A copy with the rules changed.
    FieldSpec with(const std::function<void(FieldRules&)>& change) const;

private:
    std::shared_ptr<const FieldRules> rules_;
};

/// For onLeave: tells the message when that field is left empty, and lets the focus go.
Action warnIfEmpty(const QString& field, const Message& message);

/// A one-line text box.
FieldSpec campo(const QString& column, const QString& label = {});
/// A number box; the picture, such as "999,999.99", gives its digits and decimals.
FieldSpec numero(const QString& column, const QString& label = {}, const QString& picture = {});
/// A date box. A blank date is NULL.
FieldSpec fecha(const QString& column, const QString& label = {});
/// A drop-down list. It keeps a stored value that it does not offer until the user picks another.
FieldSpec combos(const QString& column, const QString& label, Choices choices = {});
/// The same, with choices read when the form is built.
FieldSpec combos(const QString& column, const QString& label, FormCallback<Choices> source);
/// A check box, stored as one of two values.
FieldSpec check_si_no(const QString& column, const QString& caption, const Value& yes = "S", const Value& no = "N");
/// Option buttons.
FieldSpec optgroup(const QString& column, const QString& label, Choices choices);
/// A multi-line text box, stored as one line without quotes.
FieldSpec descripcion(const QString& column, const QString& label = {});

} // namespace nivar
