/*
 * Checks what speakSpanish() changes for the whole process, namely Qt's default locale and texts,
 * and that the program's own amounts and dates keep their format. The fixture gathers Qt's
 * warnings while a test runs, and afterwards puts back the locale and the default message handler.
 */
#include "app/spanish.h"
#include "base/dates.h"
#include "base/picture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace nivar {
namespace {

// Global because Qt takes a plain function as message handler, which cannot carry a fixture with
// it.
QStringList logged;

void keep(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        logged += message;
}

class Spanish : public testing::Test {
protected:
    // before_ was filled when the fixture was built, ahead of any call to speakSpanish().
    ~Spanish() override {
        QLocale::setDefault(before_);
        qInstallMessageHandler(nullptr);
    }

    void SetUp() override {
        // The list outlives each test, so it must start empty.
        logged.clear();
        qInstallMessageHandler(keep);
    }

private:
    const QLocale before_;
};

TEST_F(Spanish, QtFormatsInSpanishAndTheProgramKeepsItsOwnRules) {
    EXPECT_TRUE(speakSpanish());
    EXPECT_THAT(logged, testing::IsEmpty());
    // The file dialog's list dates its files with the default locale.
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 31), "d MMMM yyyy"), "31 diciembre 2026");
    EXPECT_NE(QCoreApplication::translate("QFileSystemModel", "Date Modified"), "Date Modified");
    // 1234567 / 10 is 123456.7; Spanish rules would write 123.456,70.
    EXPECT_EQ(amountText(Decimal(1234567) / 10), "123,456.70");
    EXPECT_EQ(dateText(QDate(2026, 12, 31)), "31/12/2026");
    EXPECT_EQ(parseAmount("1,234.5"), Decimal(12345) / 10);
}

// The open dialog said "Nombre archivo:", the save dialog "Nombre de fichero:", and the list's type column "Folder".
TEST_F(Spanish, TheFileDialogsSayFileInOneWordAndNameTheirTypesInSpanish) {
    ASSERT_TRUE(speakSpanish());
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog;
        // A native dialog would have no Qt labels or buttons to search.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts += label->text();
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            texts += button->text();
        EXPECT_TRUE(texts.contains("&Nombre archivo:")) << qPrintable(texts.join(" | "));
        EXPECT_FALSE(texts.join(" ").contains("fichero", Qt::CaseInsensitive)) << qPrintable(texts.join(" | "));
    }
    const QTemporaryDir folder;
    const QFileIconProvider types;
    EXPECT_EQ(types.type(QFileInfo(folder.path())), "Carpeta");
}

TEST_F(Spanish, TranslationsThatCannotBeLoadedAreLogged) {
    const QTemporaryDir empty;
    // The directory exists but holds no translations, so loading fails.
    EXPECT_FALSE(speakSpanish(empty.path()));
    // Must stop the test when nothing was logged, since logged[0] is read next.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("No se pudieron cargar las traducciones de Qt al español"))
        << qPrintable(logged[0]);
    EXPECT_TRUE(logged[0].contains(empty.path())) << qPrintable(logged[0]);
    // Qt's own formats are Spanish all the same.
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
}

} // namespace
} // namespace nivar
