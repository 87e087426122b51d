#include "app/all_forms.h"
#include "forms/maintenance_form.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QClipboard>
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
        controlBytes_ = controlBytesStored();
        errors_ = loggedErrors();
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
    void expectSound(const QString& where, bool saved) {
        const QStringList told = user.told();
        for (const QString& text : told) {
            EXPECT_FALSE(text.contains("Error No.") || text.contains("El proceso no fue realizado") ||
                         text.contains("Programa 0:"))
                << where.toStdString() << ": " << text.toStdString();
        }
        const int errors = loggedErrors();
        EXPECT_EQ(errors, errors_)
            << where.toStdString() << ": a statement failed. " << told.join('\n').toStdString() << " "
            << observer_.value("select cdetallerr from gecerrores order by 1 desc limit 1").text().toStdString();
        errors_ = errors;
        if (!saved) {
            Table digest = businessDigest(observer_);
            EXPECT_THAT(changedTables(digest_.value(), digest), IsEmpty()) << where.toStdString() << " was refused.";
            digest_ = std::move(digest);
        } else {
            digest_.reset();
        }
    }

    void expectNoControlBytes(const QString& form, const QSet<QString>& verbatimColumns) {
        const auto counts = controlBytesStored();
        for (const auto& [column, count] : counts) {
            const auto [other, feeds] = controlBytes_[column];
            EXPECT_LE(count.first, other) << form.toStdString() << " stored a control byte in " << column.toStdString();
            if (!verbatimColumns.contains(column.section('.', -1))) {
                EXPECT_LE(count.second, feeds)
                    << form.toStdString() << " stored a line feed in " << column.toStdString();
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
            QStringList names;
            for (Field* field : form.fields()) {
                if (typesText(*field) && field->isEditable() && field->isShown())
                    names += field->name();
            }
            for (const QString& name : names) {
                std::vector<HostileInput> inputs = hostileInputs();
                std::ranges::shuffle(inputs, draw);
                inputs.resize(inputsPerField);
                for (const HostileInput& input : inputs) {
                    if (!start())
                        break;
                    Field& field = form[name];
                    if (!field.isEditable() || !field.isShown())
                        continue;
                    if (!digest_)
                        digest_ = businessDigest(observer_);
                    enterInto(form, field, input);
                    type("{F2}");
                    const bool saved = !form.isEditing();
                    ++(saved ? saves_ : refusedSaves_);
                    expectSound(form.objectName() + " " + modeName + " " + name + " " + input.name, saved);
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
            inDialog("fafpcajrap", "{Enter}{Enter}{Enter}");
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
                std::vector<HostileInput> inputs = hostileInputs();
                std::ranges::shuffle(inputs, draw);
                inputs.resize(inputsPerProcessField);
                for (const HostileInput& input : inputs) {
                    form = openForm(formName);
                    if (!form)
                        break;
                    if (!key.isEmpty())
                        type(key);
                    if (Field* field = form->findField(name);
                        form->isVisible() && field && field->isEditable() && field->isShown()) {
                        enterInto(*form, *field, input);
                        if (form->isVisible())
                            type("{F2}");
                        ++entries_;
                        expectSound(formName + " " + key + " " + name + " " + input.name, true);
                    }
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
};

TEST_F(HostileInputs, EveryFieldOfEveryFormTakesHostileTextWithAClearMessageAndNothingHalfSaved) {
    addAllForms(workspace);
    std::mt19937 draw(16);
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        // What escapes a form is its fault, named; the sweep goes on with the next form.
        try {
            Form* form = openForm(entry.name);
            expectSound(entry.name + " opening", true);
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
    EXPECT_GT(saves_, 100);
    EXPECT_GT(refusedSaves_, 100);
    EXPECT_GT(entries_, 50);
}

} // namespace
} // namespace nivar
