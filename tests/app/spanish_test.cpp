#include "app/spanish.h"
#include "base/dates.h"
#include "base/picture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace nivar {
namespace {

QStringList logged;

void keep(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        logged += message;
}

class Spanish : public testing::Test {
protected:
    ~Spanish() override {
        QLocale::setDefault(before_);
        qInstallMessageHandler(nullptr);
    }

    void SetUp() override {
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
    EXPECT_EQ(amountText(Decimal(1234567) / 10), "123,456.70");
    EXPECT_EQ(dateText(QDate(2026, 12, 31)), "31/12/2026");
    EXPECT_EQ(parseAmount("1,234.5"), Decimal(12345) / 10);
}

TEST_F(Spanish, TranslationsThatCannotBeLoadedAreLogged) {
    const QTemporaryDir empty;
    EXPECT_FALSE(speakSpanish(empty.path()));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("No se pudieron cargar las traducciones de Qt al español"))
        << qPrintable(logged[0]);
    EXPECT_TRUE(logged[0].contains(empty.path())) << qPrintable(logged[0]);
    // Qt's own formats are Spanish all the same.
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
}

} // namespace
} // namespace nivar
