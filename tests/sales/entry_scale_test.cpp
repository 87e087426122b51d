/*
 * Checks how a weight is read from the scale's reader program, converted to the product's unit and
 * stored as a line's quantity. A small shell script stands in for the reader and leaves a prepared
 * reading in a file, which readScale() picks up. The script also counts its runs, which shows how
 * often a weight was asked for.
 */
#include "entry_scenario.h"
#include "sales/entry/scale_reading.h"

#include <QFile>

namespace nivar {
namespace {

class ScaleReading : public EntryScenario {
protected:
    /// A reader program that writes those lines, one per run, into the reading file.
    void readerWrites(const QStringList& readings) {
        // Run 1 writes the first reading, run 2 the second, and runs past the list write nothing.
        // The count lives in a file that a second call of this method does not reset, so a new
        // list in the same test is not read from its start.
        const QString folder = company.folder().path();
        QString script = "#!/bin/sh\nrun=$(cat '" + folder +
                         "/runs' 2>/dev/null || echo 0)\nrun=$((run + 1))\n"
                         "echo $run > '" +
                         folder + "/runs'\ncase $run in\n";
        for (int run = 0; run < readings.size(); ++run)
            script += QString("%1) echo '%2' > '%3/leepeso.txt' ;;\n").arg(run + 1).arg(readings[run], folder);
        script += "esac\n";
        QFile file(folder + "/leepeso");
        file.open(QFile::WriteOnly);
        file.write(script.toUtf8());
        // The reader is started as a program, so its owner needs the right to execute it, and
        // closing the file puts the whole script on disk first.
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        file.close();
        session.settings.set("scale/program", folder + "/leepeso");
        session.settings.set("scale/folder", folder);
    }
    int runs() {
        QFile file(company.folder().filePath("runs"));
        return file.open(QFile::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    }
};

TEST_F(ScaleReading, ConvertsTheWeightByTheUnit) {
    // 1.25 kilos are 1250 grams, or 1.25 x 2.20462 = 2.755775 pounds. A unit that is not a weight
    // gives no value at all, not 0.
    EXPECT_EQ(weightOf("PESO001.25", "GRS"), 1250);
    EXPECT_EQ(weightOf("PESO001.25", "LBS"), Decimal::parse(u"2.755775").value());
    EXPECT_EQ(weightOf("PESO001.25", "KILO"), Decimal::parse(u"1.25").value());
    EXPECT_FALSE(weightOf("PESO001.25", "UND"));
}

TEST_F(ScaleReading, ReadsAgainAfterAWeightOfNothing) {
    readerWrites({"PESO000.00", "PESO002.50"});
    // The first weight of 0 leads to a second run, which gives 2.5. The reading file is gone
    // afterwards, so an old weight cannot be taken for the next one.
    EXPECT_EQ(readScale(session, "KILO"), Decimal::parse(u"2.5").value());
    EXPECT_EQ(runs(), 2);
    EXPECT_FALSE(QFile::exists(company.folder().filePath("leepeso.txt")));
}

TEST_F(ScaleReading, SaysWhenNoWeightComes) {
    // Two zero weights and no reading at all fail alike for the caller but give the user different
    // messages: the program answered without a weight, or left nothing to read.
    readerWrites({"PESO000.00", "PESO000.00"});
    EXPECT_FALSE(readScale(session, "KILO"));
    EXPECT_THAT(user.told(), ElementsAre("No fue posible obtener el peso del producto"));
    readerWrites({});
    EXPECT_FALSE(readScale(session, "KILO"));
    EXPECT_THAT(user.told(), ElementsAre("No fue posible Leer el peso del producto"));
}

TEST_F(ScaleReading, AWeighedLineIsStoredOnce) {
    given("update facajas set cguardcant = 'S'");
    given("update faparacaja set cutibascul = 'S'");
    given("update inunidades set cnombcorto = 'KILO' where cunimedida = '0002'");
    readerWrites({"PESO001.50"});
    signOn().pressNewOrSave();
    entry().pressNewLine();
    entry().enterCode("000000000000001");
    entry().pressScale();
    // Pressing the scale both sets the quantity and stores the line. Had the scan stored one as
    // well, there would be a second line or a quantity of 2.5.
    ASSERT_EQ(entry().draft().lines.size(), 1);
    EXPECT_EQ(entry().draft().lines[0].ncantidad, Decimal::parse(u"1.5").value());
    EXPECT_EQ(entry().lineState(), LineState::New);
}

} // namespace
} // namespace nivar
