#include "app/all_forms.h"
#include "forms/maintenance_form.h"
#include "support/form_scenario.h"
#include "support/form_sweep.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace nivar {
namespace {

/// Every registered form, driven as a user leaves a change: typed into, then reverted, closed by Esc and opened again,
/// and, under a maintenance bar, moved off by the bar, searched from and saved. A form that offers no revert is left by
/// Esc alone.
class FormsShowWhatIsStored : public FormScenario {
protected:
    FormsShowWhatIsStored() {
        // Each form is compared with itself opened again, and the forms show the work date and the server's day (the
        // register takes its day from the server as each invoice starts): the workstation and the server stand still
        // at the work date's moment, so that both openings show the one day, even where the sweep runs past midnight.
        fixMoment(session, session.vpbdfechahoy);
        addAllForms(workspace);
        closesUnscriptedDialogs = true;
        user.cancelsPrompts = true;
        user.standingAnswer = Answer::No;
    }

    /// What each field shows that the user sees, by its name.
    static QStringList shown(const Form& form) {
        QStringList texts;
        for (const Field* field : form.fields()) {
            if (field->isShown())
                texts << field->name() + '=' + field->text();
        }
        return texts;
    }

    /// A box that is typed in, whose text stays until it is left.
    static bool typedKind(const Field& field) {
        const auto kind = field.rules().kind;
        return kind == FieldRules::Kind::Text || kind == FieldRules::Kind::Number || kind == FieldRules::Kind::Memo ||
               kind == FieldRules::Kind::Date;
    }

    /// The boxes bound to a controller that do not show its value.
    static QStringList stale(Form& form) {
        QStringList fields;
        for (const Field* field : form.fields()) {
            if (typedKind(*field) && field->rules().shows && field->isShown() &&
                field->text() != field->rules().shows(form).text())
                fields << field->name() + '=' + field->text();
        }
        return fields;
    }

    /// Types into every box that may be typed in now, moving the focus from one to the next without a key: each is
    /// taken as the next is typed in, or refused there, and the last stays pending. Answers the text that each box
    /// then showed, where it changed.
    std::map<QString, QString> typeIntoEveryField(Form& form) {
        std::map<QString, QString> typed;
        const QPointer<Form> alive(&form);
        for (Field* field : form.fields()) {
            if (!alive || !form.isVisible())
                break;
            if (!typedKind(*field) || !field->isEditable() || !form.focus(field->editor()))
                continue;
            const QString before = rawText(*field);
            type("7");
            if (alive && rawText(*field) != before && !rawText(*field).isEmpty())
                typed[field->name()] = rawText(*field);
        }
        user.told();
        return typed;
    }

    /// What the box holds as the user sees it, a date or a mask half typed included.
    static QString rawText(const Field& field) {
        if (auto* line = qobject_cast<QLineEdit*>(&field.editor()))
            return line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(&field.editor()))
            return memo->toPlainText();
        return field.text();
    }

    /// The boxes that still show what was typed in them.
    static QStringList keptTyping(const Form& form, const std::map<QString, QString>& typed) {
        QStringList kept;
        for (const auto& [name, text] : typed) {
            if (const Field* field = form.findField(name); field && field->isShown() && rawText(*field) == text)
                kept << name + '=' + text;
        }
        return kept;
    }

    /// The commands that may be pressed now, on the form's bar and off it.
    static std::vector<QAbstractButton*> pressable(Form& form) {
        std::vector<QAbstractButton*> buttons;
        if (const auto* bar = form.findChild<QWidget*>("barra"); bar && bar->isVisibleTo(&form)) {
            for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
                if (button->isEnabled() && button->isVisibleTo(&form))
                    buttons.push_back(button);
            }
        }
        for (const auto& [button, enabled] : commandsOf(form)) {
            if (enabled)
                buttons.push_back(button);
        }
        return buttons;
    }

    /// The command that leaves the change under entry without keeping it: one that reverts or cancels.
    static QAbstractButton* revertOf(Form& form) {
        for (QAbstractButton* button : pressable(form)) {
            const QString said = button->text().remove('&') + ' ' + button->toolTip();
            if ((said.contains("Revertir") || said.contains("Cancelar")) && !said.contains("Salir"))
                return button;
        }
        return nullptr;
    }

    /// The command that begins a document, or else the change of what is shown.
    static QAbstractButton* beginOf(Form& form) {
        const std::vector<QAbstractButton*> buttons = pressable(form);
        for (const char* name : {"cmdNuevo", "cmdModificar"}) {
            for (QAbstractButton* button : buttons) {
                if (button->objectName().compare(name, Qt::CaseInsensitive) == 0)
                    return button;
            }
        }
        return nullptr;
    }
};

TEST_F(FormsShowWhatIsStored, EveryFormShowsWhatIsStoredOnceAChangeIsLeftAndKeepsNothingTyped) {
    // A laboratory order to change.
    given("insert into faordenlab (ccodiorden, cidasociad, dfechacrea) values ('0000000003', '1001', '2026-12-30')");
    DialogsSeen seen(workspace);
    QStringList reverted, closed;
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        QPointer<Form> form;
        try {
            form = &openOnTheSample(entry.name);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
            continue;
        }
        user.told();
        auto* maintenance = dynamic_cast<MaintenanceForm*>(form.data());
        const auto standing = [&] { return form && form->isVisible(); };
        const auto begin = [&] {
            if (!standing())
                return;
            if (maintenance) {
                type("{F4}");
                if (standing() && !maintenance->isEditing())
                    type("{Ins}");
            } else if (QAbstractButton* button = beginOf(*form))
                button->click();
            user.told();
        };
        // A revert that asks whether to drop what was typed is told yes.
        const auto revert = [&] {
            if (!standing())
                return false;
            user.standingAnswer = Answer::Yes;
            const auto declining = qScopeGuard([this] { user.standingAnswer = Answer::No; });
            if (maintenance && maintenance->isEditing()) {
                type("{Esc}");
                return true;
            }
            if (QAbstractButton* button = revertOf(*form)) {
                button->click();
                return true;
            }
            return false;
        };
        const QStringList opened = shown(*form);
        const Table opening = businessDigest(db);
        try {
            begin();
            // What the beginning itself writes, such as the drawer's balance that a cash movement opens, is no typing.
            const Table stored = businessDigest(db);
            const QStringList begun = standing() ? shown(*form) : QStringList();
            std::map<QString, QString> typed = standing() ? typeIntoEveryField(*form) : std::map<QString, QString>();
            // Reverted: no box shows what was typed, each shows its controller's value, and nothing typed is stored.
            if (standing() && revert()) {
                user.told();
                reverted << entry.name;
                ASSERT_TRUE(standing()) << "the revert closes the form";
                EXPECT_THAT(keptTyping(*form, typed), IsEmpty()) << "after the revert";
                EXPECT_THAT(stale(*form), IsEmpty()) << "after the revert";
                if (maintenance) {
                    EXPECT_EQ(shown(*form), opened) << "after the revert";
                }
                EXPECT_THAT(changedTables(stored, businessDigest(db)), IsEmpty()) << "after the revert";
                // Begun again, the change starts as the first did: nothing typed before is shown or read again.
                begin();
                if (standing()) {
                    EXPECT_EQ(shown(*form), begun) << "begun again";
                }
                EXPECT_THAT(user.told(), IsEmpty()) << "begun again";
                if (standing())
                    typed = typeIntoEveryField(*form);
            }
            // Esc, which closes the form where it may close, or else reverts.
            if (standing()) {
                type("{Esc}");
                user.told();
            }
            if (standing() && revert()) {
                user.told();
                EXPECT_THAT(keptTyping(*form, typed), IsEmpty()) << "after Esc";
                EXPECT_THAT(stale(*form), IsEmpty()) << "after Esc";
            }
            if (standing() && maintenance && !maintenance->isEditing()) {
                // The record bar and a search, the change left.
                type("{End}{Home}");
                EXPECT_EQ(shown(*form), opened) << "moved off and back";
                type("{F3}");
                if (standing()) {
                    EXPECT_EQ(shown(*form), opened) << "a search that chose nothing";
                }
                // A save: what shows is what reading the row again shows.
                if (standing())
                    begin();
                if (standing())
                    typeIntoEveryField(*form);
                if (standing())
                    type("{F2}");
                user.told();
                if (standing() && !maintenance->isEditing()) {
                    const QStringList saved = shown(*form);
                    maintenance->reload();
                    EXPECT_EQ(shown(*form), saved) << "after the save";
                } else if (standing()) {
                    revert();
                }
            }
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
        }
        if (standing()) {
            form->setMode(Mode::Browse);
            form->done(QDialog::Rejected);
        } else {
            closed << entry.name;
        }
        user.told();
        // Opened again, it shows what it showed at its first opening, unless a save has changed what it shows.
        try {
            Form& again = openOnTheSample(entry.name);
            if (changedTables(opening, businessDigest(db)).isEmpty()) {
                EXPECT_EQ(shown(again), opened) << "opened again";
            }
            again.setMode(Mode::Browse);
            again.done(QDialog::Rejected);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "it does not open again: " << failure.what();
        }
        user.told();
    }
    // The forms of the open issue among them: the ticket authorisation, the laboratory orders and the documents with
    // lines are reverted; the consignment, the cession and the layer view, which keep no change to revert, are closed.
    EXPECT_THAT(reverted, testing::IsSupersetOf({"fafpautori", "fafplabord", "fafppedido", "infpmovinv"}));
    EXPECT_THAT(closed, testing::IsSupersetOf({"cpfpconsig", "fafpcedfac", "infpvaluac"}));
}

} // namespace
} // namespace nivar
