#include "app/all_forms.h"
#include "forms/maintenance_form.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <random>

namespace nivar {
namespace {

struct HostileInput {
    const char* name;
    QString text;
    /// Control bytes and long texts arrive by pasting; the rest is typed key by key.
    bool pasted = false;
};

const std::vector<HostileInput>& hostileInputs() {
    static const std::vector<HostileInput> inputs{
        {"quote", "O'Hara"},
        {"double quote", "12\" x"},
        {"statement", "'; drop table inunidades; --"},
        {"percent", "%"},
        {"underscore", "_"},
        {"backslash", "a\\b"},
        {"carriage return", "a\rb", true},
        {"line feed", "a\nb", true},
        {"tab", "a\tb", true},
        {"escape",
         "a\x1b"
         "b",
         true},
        {"nul", QString("a") + QChar(0) + "b", true},
        {"bell",
         "a\x07"
         "b",
         true},
        {"overlong", QString(300, 'W'), true},
        {"huge", "999999999999999999999"},
        {"exponent", "1e308"},
        {"negative", "-5"},
        {"zero", "0"},
        {"31 February", "31/02/2026"},
        {"zero date", "00/00/0000"},
        {"nines date", "99/99/9999"},
        {"accents", "Ñandú pingüino ÁÉÍÓÚ"},
    };
    return inputs;
}

/// Every field times every input times both modes takes too long, so each field gets a few inputs, drawn with a
/// fixed seed; over the forms every input meets every kind of field many times.
constexpr int inputsPerField = 3;
/// A process form is opened afresh for each input, which costs more.
constexpr int inputsPerProcessField = 2;

/// Each form draws from a generator of its own, seeded by its name, so that a field more or less in one form leaves
/// the draws of every other as they were. FNV-1a of the name's bytes: unlike qHash, the same in every process.
std::mt19937 drawsOf(const QString& form) {
    std::uint32_t hash = 2166136261u;
    for (const char byte : form.toUtf8()) {
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return std::mt19937(hash);
}

/// A few inputs in the order drawn. The generator's numbers are the same with every library; std::shuffle's use of
/// them is not.
std::vector<HostileInput> drawInputs(std::mt19937& draw, int count) {
    std::vector<HostileInput> inputs = hostileInputs();
    for (std::size_t i = 0; i + 1 < inputs.size(); ++i)
        std::swap(inputs[i], inputs[i + draw() % (inputs.size() - i)]);
    inputs.resize(std::size_t(count));
    return inputs;
}

/// Where one attempt was made, as a failure names it.
struct Attempt {
    QString form;
    /// The mode of a maintenance, or the key that a process form was given.
    QString mode;
    QString field;
    QString input;

    std::string named() const {
        const QString at = field.isEmpty() ? mode : QString("mode %1, field %2, input \"%3\"").arg(mode, field, input);
        return QString("%1, %2 (alone: NIVAR_SWEEP_FORMS=%1)").arg(form, at).toStdString();
    }
};

/// NIVAR_SWEEP_FORMS, names separated by commas, restricts the sweep to those forms. NIVAR_SWEEP_COURSE names a file
/// that receives the sweep's course, one line for each attempt, to be compared between runs.
QStringList sweptForms() {
    return qEnvironmentVariable("NIVAR_SWEEP_FORMS").split(',', Qt::SkipEmptyParts);
}

bool typesText(const Field& field) {
    return field.rules().kind == FieldRules::Kind::Text || field.rules().kind == FieldRules::Kind::Number ||
           field.rules().kind == FieldRules::Kind::Date || field.rules().kind == FieldRules::Kind::Memo;
}

class HostileInputs : public FormScenario {
protected:
    HostileInputs() {
        user.standingAnswer = Answer::Yes;
        user.cancelsPrompts = true;
        closesUnscriptedDialogs = true;
        // The workstation's clock stands at a fixed hour of the sample's day, so that the hour the sweep runs at
        // changes nothing that a form shows or saves.
        const QDateTime moment(sampleDay(), QTime(10, 0));
        session.clock = [moment] { return moment; };
        session.vpbdfechahoy = moment;
        controlBytes_ = controlBytesStored();
        errors_ = loggedErrors();
        if (const QString path = qEnvironmentVariable("NIVAR_SWEEP_COURSE"); !path.isEmpty()) {
            course_.setFileName(path);
            EXPECT_TRUE(course_.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        }
    }

    /// A line of the course: where, and what came of it.
    void note(const QString& line) {
        if (course_.isOpen())
            course_.write((QString(line).replace('\n', "\\n") + '\n').toUtf8());
    }

    int loggedErrors() { return int(observer_.value("select count(*) from gecerrores").integer()); }

    /// For each stored text column, how many values hold a control byte other than a line feed, and how many hold a
    /// line feed.
    std::map<QString, std::pair<int, int>> controlBytesStored() {
        const Table columns = observer_.query(
            "select quote_ident(table_schema) || '.' || quote_ident(table_name) as tab, column_name as name, "
            "quote_ident(column_name) as col from information_schema.columns "
            "where table_schema not in ('pg_catalog', 'information_schema', 'histo') "
            "and table_name not in ('gecerrores', 'gelogsqlse', 'gebitacora') "
            "and data_type in ('character varying', 'text', 'character') "
            "and (table_schema, table_name) in (select schemaname, tablename from pg_tables)");
        QStringList selects;
        for (const Row& column : columns) {
            selects +=
                QString(
                    "select '%1.%2' as name, count(*) filter (where %3 collate \"C\" ~ '[\\x01-\\x09\\x0b-\\x1f]') as other, "
                    "count(*) filter (where %3 collate \"C\" ~ '\\n') as feeds from %1")
                    .arg(column.text("tab"), column.text("name"), column.text("col"));
        }
        std::map<QString, std::pair<int, int>> counts;
        for (const Row& row : observer_.query(selects.join(" union all ")))
            counts[row.text("name")] = {int(row.integer("other")), int(row.integer("feeds"))};
        return counts;
    }

    /// Types the input into the field and leaves it with Enter.
    void enterInto(Form& form, Field& field, const HostileInput& input) {
        if (!form.focus(field.editor()))
            return;
        if (auto* line = qobject_cast<QLineEdit*>(&field.editor()))
            line->selectAll();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(&field.editor()))
            memo->selectAll();
        if (input.pasted) {
            QGuiApplication::clipboard()->setText(input.text);
            type("{Ctrl+V}");
        } else {
            type(input.text);
        }
        type("{Enter}");
    }

    /// What must hold after each attempt; `saved` tells whether the business tables may have changed.
    void expectSound(const Attempt& attempt, bool saved) {
        const std::string where = attempt.named();
        const QStringList told = user.told();
        note(QStringList{attempt.form, attempt.mode, attempt.field, attempt.input, saved ? "saved" : "refused",
                         told.join(" | ")}
                 .join('\t'));
        for (const QString& text : told) {
            EXPECT_FALSE(text.contains("Error No.") || text.contains("El proceso no fue realizado") ||
                         text.contains("Programa 0:"))
                << where << ": " << text.toStdString();
        }
        const int errors = loggedErrors();
        if (errors != errors_) {
            const Table logged = observer_.query("select cdetallerr from gecerrores order by ctid desc limit :count",
                                                 {{"count", std::max(errors - errors_, 1)}});
            QStringList details;
            for (const Row& row : logged)
                details += row.text("cdetallerr");
            ADD_FAILURE() << where << ": a statement failed. " << told.join('\n').toStdString() << " / "
                          << details.join('\n').toStdString();
        }
        errors_ = errors;
        if (!saved) {
            Table digest = businessDigest(observer_);
            EXPECT_THAT(changedTables(digest_.value(), digest), IsEmpty()) << where << " was refused.";
            digest_ = std::move(digest);
        } else {
            digest_.reset();
        }
    }

    /// Makes one attempt: what escapes it is the form's fault, named where it happened.
    void attempt(const Attempt& where, const std::function<void()>& work) {
        attempts_.push_back(where);
        try {
            work();
        } catch (const std::exception& escaped) {
            ADD_FAILURE() << where.named() << ": " << escaped.what();
        }
    }

    /// The attempts of the form that may have put the byte into the column: those at its field with an input that
    /// holds the byte, or any with such an input when no field stands for the column.
    std::string suspects(const QString& column, const std::function<bool(const QString&)>& holds) const {
        const QString name = column.section('.', -1);
        std::vector<std::string> atField, anywhere;
        for (const Attempt& each : attempts_) {
            const auto input =
                std::ranges::find_if(hostileInputs(), [&](const HostileInput& one) { return each.input == one.name; });
            if (input == hostileInputs().end() || !holds(input->text))
                continue;
            (each.field == name ? atField : anywhere).push_back(each.named());
        }
        std::string text;
        for (const std::string& each : atField.empty() ? anywhere : atField)
            text += "\n  after " + each;
        return text;
    }

    void expectNoControlBytes(const QString& form, const QSet<QString>& verbatimColumns) {
        const auto counts = controlBytesStored();
        const auto otherByte = [](const QString& text) {
            return std::ranges::any_of(text, [](QChar c) { return c.unicode() < 0x20 && c != '\n'; });
        };
        const auto lineFeed = [](const QString& text) { return text.contains('\n'); };
        for (const auto& [column, count] : counts) {
            const auto [other, feeds] = controlBytes_[column];
            EXPECT_LE(count.first, other) << form.toStdString() << " stored a control byte in " << column.toStdString()
                                          << suspects(column, otherByte);
            if (!verbatimColumns.contains(column.section('.', -1))) {
                EXPECT_LE(count.second, feeds) << form.toStdString() << " stored a line feed in "
                                               << column.toStdString() << suspects(column, lineFeed);
            }
        }
        controlBytes_ = counts;
    }

    /// Each editable field of a row being added or modified gets its inputs, and each time the row is saved.
    void tryMaintenance(MaintenanceForm& form, std::mt19937& draw) {
        for (const Mode mode : {Mode::New, Mode::Modify}) {
            const QString modeName = mode == Mode::New ? "new" : "modify";
            const auto start = [&] {
                if (form.isEditing())
                    form.act([&] { form.revert(); });
                type(mode == Mode::New ? "{Insert}" : "{F4}");
                return form.mode() == mode;
            };
            if (!start())
                continue;
            for (const QString& name : editableFields(form)) {
                for (const HostileInput& input : drawInputs(draw, inputsPerField)) {
                    if (!start())
                        break;
                    Field& field = form[name];
                    if (!field.isEditable() || !field.isShown())
                        continue;
                    const Attempt where{form.objectName(), modeName, name, input.name};
                    attempt(where, [&] {
                        if (!digest_)
                            digest_ = businessDigest(observer_);
                        enterInto(form, field, input);
                        type("{F2}");
                        const bool saved = !form.isEditing();
                        ++(saved ? saves_ : refusedSaves_);
                        expectSound(where, saved);
                    });
                }
            }
        }
        if (form.isEditing())
            form.act([&] { form.revert(); });
    }

    /// Opens the form as the menu does; null when it refuses to open.
    Form* openForm(const QString& name) {
        // Invoicing and the quick sale sign on to a register that no window holds.
        if (name == "fafpfactur") {
            given("update facajas set cestadoact = 'D'");
            inDialog("fafplogcaj", "{Enter}");
        }
        if (name == "fafpfacrap") {
            given("update facajas set cestadoact = 'D'");
            inDialog("fafpcajrap", "{Enter}");
        }
        Form* form = workspace.doform(name);
        if (!form)
            return nullptr;
        form->setProperty("openedByTest", true);
        show(*form);
        return form;
    }

    static QStringList editableFields(const Form& form) {
        QStringList names;
        for (const Field* field : form.fields()) {
            if (typesText(*field) && field->isEditable() && field->isShown())
                names += field->name();
        }
        return names;
    }

    static void closeForm(Form* form) {
        if (QPointer<Form> alive(form); alive && alive->isVisible())
            alive->done(QDialog::Rejected);
        QApplication::processEvents();
    }

    /// A process form has no modes of its own: what it opens with, and what its keys for a new entry and for a
    /// change open, are tried, each input in a form opened afresh, then saved with its save key. Whether a save was
    /// refused cannot be told from outside, so here nothing half saved means that the books still balance.
    void tryProcess(const QString& formName, std::mt19937& draw) {
        const auto broken = brokenBooksRules(observer_);
        std::vector<QStringList> seen;
        for (const QString& key : {QString(), QString("{Insert}"), QString("{F4}")}) {
            const QString modeName = key.isEmpty() ? "opened" : key;
            Form* form = openForm(formName);
            if (!form)
                return;
            if (!key.isEmpty())
                type(key);
            const QStringList names = form->isVisible() ? editableFields(*form) : QStringList();
            closeForm(form);
            user.told();
            if (names.isEmpty() || std::ranges::find(seen, names) != seen.end())
                continue;
            seen.push_back(names);
            for (const QString& name : names) {
                for (const HostileInput& input : drawInputs(draw, inputsPerProcessField)) {
                    form = openForm(formName);
                    if (!form)
                        break;
                    const Attempt where{formName, modeName, name, input.name};
                    attempt(where, [&] {
                        if (!key.isEmpty())
                            type(key);
                        if (Field* field = form->findField(name);
                            form->isVisible() && field && field->isEditable() && field->isShown()) {
                            enterInto(*form, *field, input);
                            if (form->isVisible())
                                type("{F2}");
                            ++entries_;
                            expectSound(where, true);
                        }
                    });
                    closeForm(form);
                }
            }
        }
        for (const auto& [rule, finding] : brokenBooksRules(observer_)) {
            if (!broken.contains(rule))
                ADD_FAILURE() << formName.toStdString() << ": " << finding.toStdString();
        }
    }

    Connection observer_{company.source()};
    /// The business tables as the last refused save left them; empty once a save may have changed them.
    std::optional<Table> digest_;
    int errors_ = 0;
    int saves_ = 0, refusedSaves_ = 0, entries_ = 0;
    std::map<QString, std::pair<int, int>> controlBytes_;
    /// The attempts of the form being swept.
    std::vector<Attempt> attempts_;
    QFile course_;
};

TEST_F(HostileInputs, EveryFieldOfEveryFormTakesHostileTextWithAClearMessageAndNothingHalfSaved) {
    addAllForms(workspace);
    const QStringList only = sweptForms();
    for (const FormEntry& entry : workspace.forms()) {
        if (!only.isEmpty() && !only.contains(entry.name))
            continue;
        SCOPED_TRACE(entry.name.toStdString());
        attempts_.clear();
        std::mt19937 draw = drawsOf(entry.name);
        // What escapes a form is its fault, named; the sweep goes on with the next form.
        try {
            Form* form = openForm(entry.name);
            expectSound({entry.name, "opening", {}, {}}, true);
            if (!form)
                continue;
            QSet<QString> verbatim;
            for (const Field* field : form->fields()) {
                if (field->rules().verbatim)
                    verbatim += field->column();
            }
            if (auto* maintenance = dynamic_cast<MaintenanceForm*>(form)) {
                tryMaintenance(*maintenance, draw);
                closeForm(form);
            } else {
                closeForm(form);
                tryProcess(entry.name, draw);
            }
            expectNoControlBytes(entry.name, verbatim);
        } catch (const std::exception& escaped) {
            ADD_FAILURE() << entry.name.toStdString() << ": " << escaped.what();
        }
    }
    // The sweep reached the database, and the forms refused some of it.
    if (only.isEmpty()) {
        EXPECT_GT(saves_, 100);
        EXPECT_GT(refusedSaves_, 100);
        EXPECT_GT(entries_, 50);
    }
}

} // namespace
} // namespace nivar
