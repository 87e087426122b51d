#include "base/dates.h"
#include "base/picture.h"
#include "base/texts.h"
#include "core/session_core.h"
#include "forms/field_kinds.h"
#include "forms/form.h"
#include "forms/number_validator.h"
#include "forms/style.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace nivar {
namespace {

constexpr int defaultLength = 250;

/// What a pasted text keeps of its control bytes: a tab or a line break, in a box that holds one line, becomes a
/// space, and the rest go.
QString withoutControlBytes(QString text, bool keepsLineBreaks = false) {
    if (!keepsLineBreaks)
        text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    text.replace('\t', ' ');
    return text.removeIf([&](QChar c) { return (c < ' ' && (c != '\n' || !keepsLineBreaks)) || c == QChar(0x7f); });
}

/// What a box says when it refuses a text longer than its column holds.
QString lengthNotice(int characters) {
    return "El campo admite hasta " + QString::number(characters) + " caracteres";
}

/// What a box with a mask says when it refuses a key or a paste that its mask does not take, so that nothing typed
/// is dropped unseen: "FA-5001" in a box of digits.
QString maskNotice(const QString& mask) {
    const qsizetype digits = mask.count('9') + mask.count('#');
    if (digits == mask.size())
        return "El campo admite solo dígitos, hasta " + QString::number(digits);
    return "El campo admite solo el formato " + mask;
}

class TextValidator : public QValidator {
public:
    TextValidator(const FieldRules& rules, QObject* parent, std::function<void(const QString&)> refused)
        : QValidator(parent), rules_(rules), refused_(std::move(refused)) {}

    State validate(QString& text, int& cursor) const override {
        const qsizetype typed = text.size();
        text = withoutControlBytes(text);
        cursor = std::max(0, cursor - int(typed - text.size()));
        if (rules_.upperCase)
            text = text.toUpper();
        if (!rules_.mask.isEmpty()) {
            const std::optional<QString> shaped = shapedByMask(text, rules_.mask);
            if (!shaped) {
                refused_(maskNotice(rules_.mask));
                return Invalid;
            }
            cursor += int(shaped->size() - text.size());
            text = *shaped;
        }
        const int length = rules_.maxLength > 0 ? rules_.maxLength : defaultLength;
        if (text.size() <= length)
            return Acceptable;
        refused_(lengthNotice(length));
        return Invalid;
    }

private:
    const FieldRules& rules_;
    std::function<void(const QString&)> refused_;
};

class LineField : public Field {
protected:
    LineField(Form& form, const FieldRules& rules) : Field(form, rules), line_(new QLineEdit) {
        adopt(line_);
        line_->setTextMargins(2, 1, 2, 1);
        connect(line_, &QLineEdit::textEdited, this, [this] { edited(); });
    }

    void setWidth(int characters, bool hasButton) {
        const int text = rules_.width > 0 ? line_->fontMetrics().horizontalAdvance('0') * rules_.width
                                          : std::max(line_->fontMetrics().horizontalAdvance('0') * characters,
                                                     line_->fontMetrics().horizontalAdvance(line_->placeholderText()));
        const int pixels = text + 20 + (hasButton ? 22 : 0);
        line_->setMinimumWidth(pixels);
        line_->setMaximumWidth(rules_.wide ? QWIDGETSIZE_MAX : pixels);
    }

    /// The program's text. Where the cursor stands already, the next key replaces it, as it would had the text been
    /// there before the cursor came: in a window that the desktop has not made active yet as well.
    void display(const QString& text) {
        line_->setText(text);
        if (holdsTheCursor())
            line_->selectAll();
        else
            line_->setCursorPosition(0);
    }

    QLineEdit* line_;
};

class TextField : public LineField {
public:
    TextField(Form& form, const FieldRules& rules) : LineField(form, rules) {
        line_->setValidator(new TextValidator(rules_, line_, [this](const QString& notice) {
            if (line_->hasFocus())
                form_.session.user.notice(notice);
        }));
        if (rules.password)
            line_->setEchoMode(QLineEdit::Password);
    }

    Value value() const override { return rules_.password ? line_->text() : rightTrimmed(line_->text()); }

private:
    void show(const Value& value) override { display(value.text()); }
    std::optional<Value> blank() const override { return ""; }

    void tidy() override {
        if (rules_.padTo > 0 && !isEmpty())
            display(zeroPadded(text(), rules_.padTo));
    }

    void applyLimits() override {
        const int length = !rules_.mask.isEmpty() ? int(rules_.mask.size())
                           : rules_.maxLength > 0 ? rules_.maxLength
                                                  : 24;
        // Capitals are wider than digits.
        setWidth(std::min(length + length / 5 + 1, 44), bool(rules_.search));
    }
};

class NumberField : public LineField {
public:
    NumberField(Form& form, const FieldRules& rules) : LineField(form, rules) {
        line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        validator_ = &NumberValidator::takingNumbers(
            *line_, [this](const QString& notice) { form_.session.user.notice(notice); });
    }

    /// A value that the user has not touched keeps the decimals that the box does not show. A number typed beyond
    /// the picture is none that the box holds: it reads as one that cannot be read, until it is mended or refused.
    Value value() const override {
        if (line_->text() == shownText_)
            return shown_;
        return validator_->fits(line_->text()) ? parseAmount(line_->text()).value_or(0) : Decimal(0);
    }

private:
    QString picture() const { return rules_.mask.isEmpty() ? "999,999,999,999.99" : rules_.mask; }
    PictureDigits digits() const { return digitsOf(picture()); }

    void show(const Value& value) override {
        shown_ = value.number();
        shownText_ = numberText(shown_, picture());
        display(shownText_);
        fitType();
    }
    std::optional<Value> blank() const override { return 0; }
    void tidy() override {
        if (line_->text() != shownText_)
            if (const std::optional<QString> refused = validator_->refusalOf(line_->text()))
                throw Refusal(Message(*refused));
        show(rules_.notNegative ? std::max(number(), Decimal(0)) : number());
    }

    void applyLimits() override {
        const auto [whole, decimals] = digits();
        validator_->setPicture(picture());
        setWidth(std::min(whole + whole / 5 + decimals + 1, 16), bool(rules_.search));
    }

    /// However narrow the form sets the box, it shows the whole of the largest amount that it takes: an amount
    /// wider than the box is shown in smaller type.
    void fitType() {
        QFont font = line_->font();
        if (basePoints_ == 0)
            basePoints_ = font.pointSize();
        const int room = std::max(line_->width(), line_->minimumWidth()) - 20 - (rules_.search ? 22 : 0);
        font.setPointSize(basePoints_);
        while (font.pointSize() > 6 && QFontMetrics(font).horizontalAdvance(line_->text()) > room)
            font.setPointSize(font.pointSize() - 1);
        if (font != line_->font())
            line_->setFont(font);
    }

    NumberValidator* validator_;
    int basePoints_ = 0;
    Decimal shown_;
    QString shownText_;
};

class DateField : public LineField {
public:
    DateField(Form& form, const FieldRules& rules) : LineField(form, rules) {
        // What is typed past a whole date stays, to be refused on leaving as no date, never dropped unseen.
        line_->setValidator(new QRegularExpressionValidator(QRegularExpression(R"([-/.\d]*)"), line_));
        line_->setPlaceholderText("dd/mm/aaaa");
        QAction* button = line_->addAction(icon("calendar3"), QLineEdit::TrailingPosition);
        button->setToolTip("Elegir en el calendario");
        connect(button, &QAction::triggered, this, [this] { openCalendar(); });
    }

    Value value() const override {
        return form_.datesMonthFirst ? parseMonthFirstDate(line_->text()) : parseDate(line_->text());
    }

private:
    /// Over a whole date, a character typed where the cursor stands takes the place of the one there, a digit that of
    /// the next digit past a separator, as over a date's picture: "01122026" typed from its start makes 01/12/2026.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == line_ && event->type() == QEvent::KeyPress && !line_->hasSelectedText() &&
            !line_->isReadOnly()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
            const QString typed = plain ? key->text() : QString();
            const QString text = line_->text();
            int at = line_->cursorPosition();
            static const QRegularExpression dateChar(R"([-/.\d])");
            if (typed.size() == 1 && dateChar.match(typed).hasMatch() && text.size() >= wholeDate && at < text.size()) {
                if (typed.front().isDigit() && !text[at].isDigit() && at + 1 < text.size())
                    ++at;
                line_->setSelection(at, 1);
            }
        }
        return LineField::eventFilter(watched, event);
    }

    static constexpr int wholeDate = 10;

    void show(const Value& value) override {
        line_->setPlaceholderText(form_.datesMonthFirst ? "mm/dd/aaaa" : "dd/mm/aaaa");
        display(form_.datesMonthFirst ? monthFirstDateText(value.date()) : dateText(value.date()));
    }
    std::optional<Value> blank() const override { return form_.session.workDate(); }
    void applyLimits() override { setWidth(10, true); }

    void tidy() override {
        refuseIf(!line_->text().isEmpty() && date().year() < 1753,
                 form_.datesMonthFirst ? "La fecha no es válida. Escríbala como mm/dd/aaaa."
                                       : "La fecha no es válida. Escríbala como dd/mm/aaaa.");
        show(value());
    }

    void openCalendar() {
        auto* calendar = new QCalendarWidget(line_);
        calendar->setWindowFlag(Qt::Popup);
        calendar->setAttribute(Qt::WA_DeleteOnClose);
        calendar->setLocale(QLocale::Spanish);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setSelectedDate(date());
        const auto pick = [this, calendar](QDate day) {
            calendar->close();
            form_.act([&] { enter(day); });
        };
        connect(calendar, &QCalendarWidget::clicked, this, pick);
        connect(calendar, &QCalendarWidget::activated, this, pick);
        calendar->move(line_->mapToGlobal(line_->rect().bottomLeft()));
        calendar->show();
    }
};

/// What the key line of a box of several lines says.
constexpr auto memoKeys = "Enter: nueva línea · Ctrl+Enter o Tab: campo siguiente";

/// A box of several lines: its lines where the window has room for them, and on a screen too short for the window one
/// line, which scrolls.
class MemoBox : public QPlainTextEdit {
public:
    explicit MemoBox(int lines) : lines_(lines) {
        setMaximumHeight(heightOf(lines_));
        setMinimumHeight(heightOf(1));
    }
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), heightOf(lines_)}; }

private:
    int heightOf(int lines) const { return fontMetrics().lineSpacing() * lines + 14; }
    int lines_;
};

class MemoField : public Field {
public:
    MemoField(Form& form, const FieldRules& rules) : Field(form, rules), memo_(new MemoBox(rules.lines)) {
        adopt(memo_, takesEnter() ? memoKeys : "");
        memo_->setTabChangesFocus(true);
        memo_->setMinimumWidth(memo_->fontMetrics().horizontalAdvance('0') * (rules.width > 0 ? rules.width : 40));
        connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
            if (rules_.maxLength > 0 && memo_->toPlainText().size() > rules_.maxLength)
                return refuseTheChange();
            kept_ = memo_->toPlainText();
            edited();
        });
    }

    Value value() const override { return cleaned(memo_->toPlainText(), true); }

private:
    /// A line break that the user typed runs the lines together where the box says so; one that the program put in
    /// becomes a blank, as in any box that does not keep its line breaks.
    QString cleaned(QString text, bool typed) const {
        text.replace("\r\n", "\n").replace('\r', '\n');
        if (rules_.verbatim)
            return withoutControlBytes(text, true).trimmed();
        if (typed && rules_.runsTogether)
            text.remove('\n');
        return withoutControlBytes(text).remove('\'').remove('"').trimmed();
    }

    /// A text that the column cannot hold is not taken, in part or whole: the box keeps what it had.
    void refuseTheChange() {
        const QSignalBlocker quiet(memo_);
        const int position = std::min(memo_->textCursor().position(), int(kept_.size()));
        memo_->setPlainText(kept_);
        QTextCursor cursor = memo_->textCursor();
        cursor.setPosition(position);
        memo_->setTextCursor(cursor);
        form_.session.user.notice(lengthNotice(rules_.maxLength));
    }

    void show(const Value& value) override {
        const QSignalBlocker quiet(memo_);
        memo_->setPlainText(cleaned(value.text(), false));
        kept_ = memo_->toPlainText();
    }
    std::optional<Value> blank() const override { return ""; }
    void tidy() override { show(value()); }
    /// A box of several lines takes Enter as a line break; Ctrl+Enter and Tab move on.
    bool takesEnter() const override { return rules_.verbatim || rules_.lines > 1; }

    QPlainTextEdit* memo_;
    QString kept_;
};

} // namespace

std::optional<QString> shapedByMask(const QString& text, const QString& mask) {
    const auto isSlot = [](QChar position) { return QStringView(u"9#AXN!").contains(position); };
    QString shaped;
    for (const QChar typed : text) {
        while (shaped.size() < mask.size() && !isSlot(mask[shaped.size()]) && mask[shaped.size()] != typed)
            shaped += mask[shaped.size()];
        if (shaped.size() == mask.size())
            return std::nullopt;
        const QChar slot = mask[shaped.size()];
        if (((slot == '9' || slot == '#') && (typed < '0' || typed > '9')) || (slot == 'A' && !typed.isLetter()) ||
            (slot == 'N' && !typed.isLetterOrNumber()))
            return std::nullopt;
        shaped += slot == '!' ? typed.toUpper() : typed;
    }
    return shaped;
}

Field& createTypedField(Form& form, const FieldRules& rules) {
    switch (rules.kind) {
    case FieldRules::Kind::Number:
        return *new NumberField(form, rules);
    case FieldRules::Kind::Date:
        return *new DateField(form, rules);
    case FieldRules::Kind::Memo:
        return *new MemoField(form, rules);
    default:
        return *new TextField(form, rules);
    }
}

} // namespace nivar
