/*
 * Gets a product's weight by running an external program that writes the scale's reading to a text
 * file. The old file is removed, the program started, the file awaited and its first line parsed,
 * with one more try if the weight is not positive; the result is then converted to the product's
 * unit. The calling thread is blocked meanwhile, for up to about a second per wait.
 */
#include "sales/entry/scale_reading.h"

#include "core/session_core.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace nivar {
namespace {

constexpr int waitMilliseconds = 1000;
const char* const defaultProgram = "LEEPESO.EXE";
const char* const readingFile = "leepeso.txt";

Message scaleMessage(const QString& text) {
    return {text, Icon::Information, "Mensaje del Sistema"};
}

/// The reader, started by us; it is the only process that this form ever ends.
class Reader {
public:
    // The folder setting must name the place where the program writes its file; without it, the
    // current directory is watched.
    Reader(Session& session)
        : program_(session.settings.text("scale/program", defaultProgram)),
          file_(QDir(session.settings.text("scale/folder", QDir::currentPath())).filePath(readingFile)) {}
    // Ends the program on each way out of `readScale`, also after a good reading.
    ~Reader() { stop(); }

    void start() {
        // A `QProcess` that is still running will not start again, so the earlier run is ended
        // first.
        stop();
        process_.start(program_, QStringList());
    }
    /// Waits up to a second for the file to appear.
    bool awaitFile() const {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(file_) && clock.elapsed() < waitMilliseconds)
            QThread::msleep(20);
        // Looks once more after the loop, so a file that appears during the last sleep still
        // counts.
        return QFile::exists(file_);
    }
    QString firstLine() const {
        QFile file(file_);
        // A file that cannot be opened gives an empty line, which `numberAt` turns into 0 and
        // `readScale` treats as no weight.
        return file.open(QFile::ReadOnly | QFile::Text) ? QString::fromLatin1(file.readLine()).trimmed() : QString();
    }
    void removeFile() const { QFile::remove(file_); }
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(waitMilliseconds);
        }
    }

private:
    QString program_;
    QString file_;
    QProcess process_;
};

// The weight sits in the six characters from the fifth on: "ABCD 12.50 KG" gives " 12.50", so
// 12.5. A short line or text that is no number gives 0.
Decimal numberAt(const QString& line) {
    return Decimal::parse(line.mid(4, 6).trimmed()).value_or(Decimal());
}

} // namespace

// The reading is taken as kilos and multiplied: 1.5 gives 1500 for GRS and 3.30693 for LBS. Case
// and outer spaces of the unit do not matter; a unit outside the table gives no value.
std::optional<Decimal> weightOf(const QString& line, const QString& unitShortName) {
    static const QMap<QString, Decimal> factors{
        {"KILO", Decimal(1)}, {"GRS", Decimal(1000)}, {"LBS", Decimal::parse(u"2.20462").value()}};
    const QString unit = unitShortName.trimmed().toUpper();
    if (!factors.contains(unit))
        return std::nullopt;
    return numberAt(line) * factors.value(unit);
}

std::optional<Decimal> readScale(Session& session, const QString& unitShortName) {
    Reader reader(session);
    // Must come before the start: a file left from an earlier weighing would satisfy the wait at
    // once and pass for the new weight.
    reader.removeFile();
    reader.start();
    session.user.notice("Leyendo Bascula...");
    // Clears the notice, the file and the program before the message is shown, so none of them
    // lingers while the user reads it.
    const auto fail = [&](const QString& text) -> std::optional<Decimal> {
        session.user.notice({});
        reader.removeFile();
        reader.stop();
        session.user.tell(scaleMessage(text));
        return std::nullopt;
    };
    if (!reader.awaitFile())
        return fail("No fue posible Leer el peso del producto");
    QString line = reader.firstLine();
    if (numberAt(line) <= 0) {
        // One more reading, given its time as the first had.
        reader.removeFile();
        reader.start();
        line = reader.awaitFile() ? reader.firstLine() : QString();
    }
    if (numberAt(line) <= 0)
        return fail("No fue posible obtener el peso del producto");
    reader.removeFile();
    session.user.notice({});
    const std::optional<Decimal> weight = weightOf(line, unitShortName);
    if (!weight) {
        session.user.tell(scaleMessage("El producto no tiene ninguna unidad de medida válida para pesar, ejemplo KILO, "
                                       "GRAMOS, LIBRAS."));
        // Returns 0, not an empty result: the scale did give a weight, and only the unit could not
        // be used. An empty result is kept for a failed reading.
        return Decimal();
    }
    return weight;
}

} // namespace nivar
