#pragma once

#include "xkeys/x_display.h"

#include "support/scenario.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace nivar::xkeys {

/// The title of the register's window and of its boxes, as the program shows them.
inline const QString registerTitle = "Facturación (Caja -> 0001-Caja principal) (Autoguardando)";
inline const QString quickSaleTitle = "Facturación (Caja -> 0001-Caja principal)";
inline const QString mainTitle = "Facturación e Inventarios - ";
inline const QString questionTitle = "Confirmación";
inline const QString paymentTitle = "FORMAS EN QUE SE PAGA LA FACTURA";
inline const QString refusalTitle = "Mensaje del sistema";
inline const QString cashReceiptTitle = "Recibo de efectivo";
inline const QString printTitle = "Impresión de reportes";

/// How the X server stamped keys typed on a box, by the widest gap between two of them within a scan
/// (`XDisplay::widestWithinScans`): all that the program knows of their timing, which a loaded machine moves from the
/// script's. Within a burst
/// (`TypeAhead::burst` and `jitter`), the program takes them whole. Split, a key later than a burst allows but within
/// half a second of the one before (`TypeAhead::withACharacter`), what came before it cannot be told from keys typed on
/// their own nor what follows from their rest, and nothing of them reaches a field. Apart, they are two typings, the
/// second a burst of its own, as a cashier may mean them.
enum class Stamped { InABurst, Split, Apart };
Stamped stampedAs(milliseconds gap);
/// The gap and how it stamped the keys, "28 ms, within a burst", for a story or a failure's message.
std::string told(milliseconds gap);

/// The real program, built beside the tests, on a private copy of the sample company and with a home of its own,
/// shown on the display. Its prints go to a folder of their own ("Guardar en archivo"), its output to a log.
class RealProgram {
public:
    /// Starts it and signs on as ADMIN, whose first password it asks for. An installation's code, where one is given,
    /// is the company's before the program starts, as that installation's own company would have it.
    RealProgram(XDisplay& display, const TestCompany& company, const QString& installation = {});
    ~RealProgram();

    /// Whether it still runs; its log tells why not.
    bool running() const { return process_.state() == QProcess::Running; }
    QString log() const;
    /// The files printed to the folder of "Guardar en archivo", by name.
    QStringList printed() const;
    /// That folder's whole path.
    QString printFolder() const;

    /// Opens the register of the Caja principal from the menu, as README's first day does: Alt+P, F, Enter.
    void openRegister();
    /// Opens the quick sale from the menu: Alt+P, V, Enter (V is also Cierre de Inventarios'), Enter on the register.
    void openQuickSale();
    /// Opens a form by its name, as "Abrir formulario por nombre…" does (Ctrl+O, the name, Enter), and waits for its
    /// window, whose title begins with `title`.
    void openByName(const QString& name, const QString& title);
    /// Waits until the program has read every event that the server sent it so far, the keys typed included.
    void settle();
    /// Stops the program, as a loaded workstation that does not run it for a while: the keys typed meanwhile are
    /// stamped as the server takes them and wait in its connection until `resume`.
    void stop();
    void resume();

    /// Where the program stands, each of its threads' stack, for a test that it keeps waiting.
    QString whereItStands();

private:
    XDisplay& display_;
    QTemporaryDir home_;
    QProcess process_;
};

/// The base of the tests that drive the real program: a display, a company, the program signed on to it, and a
/// connection of the test's own to read what was saved.
class RealProgramTest : public testing::Test {
protected:
    RealProgramTest() = default;
    /// The program at that installation (`RealProgram`).
    explicit RealProgramTest(const QString& installation) : installation_(installation) {}

    /// Where the test failed, the screen is kept in $NIVAR_SCREENS and the program's log is shown.
    void TearDown() override;

    /// The rows of the select, each as its values separated by "|".
    QStringList rows(const QString& select);
    Value value(const QString& select) { return db.value(select); }

    /// The register with a new invoice, the cursor in Producto of the line for the next scan (F5, F6).
    void startSale();
    /// A scanner's code and its Enter, 8 ms a key, read by the program.
    void scan(const QString& code);
    /// Waits for a box of that title in front and reads it a second, as a cashier does before answering.
    TopWindow readBox(const QString& title);
    /// The box of that title read as `readBox` does and answered with Enter, and `home` in front again, its keys read;
    /// false where no such box came.
    bool answerBox(const QString& title, const QString& home);
    /// Answers each box in front other than the windows of `homes`, once read, with Enter, while one still stands: a
    /// box answered may give back keys that raise another. Answers their titles.
    QStringList answerWhatStands(const QStringList& homes);
    /// The notice that stands, a window of its own beside the one that it speaks for; none where no notice stands.
    TopWindow notice();
    /// How many pixels of the notice on the screen differ from that text as the program draws it at the notice's size:
    /// 0 where the notice is read whole, in front of every window; -1 where no notice stands.
    qint64 noticeApartFrom(const QString& text);
    /// The register's sale paid exactly (F9 F9), saved (F5) and printed to a file; false where no file came.
    bool saveSale();
    /// The quick sale's sale paid in cash (F8, the amount, Enter), saved and printed to a file.
    bool saveQuickSale(const QString& cash);
    /// Enter, a second after each window other than `home` came in front, until a file is printed and `home` is in
    /// front again. Answers the titles that were accepted, for a failure's message.
    QStringList acceptUntilPrinted(const QString& home);
    /// The dialog of that title, which the program opened of its own, stands once the keys typed with what opened it
    /// have been read, nothing printed yet, and is then accepted as `acceptUntilPrinted` does; `home` in front again,
    /// its keys read.
    void expectStandingThenAccepted(const QString& title, const QString& home);
    /// The lines of every invoice saved, in order, as "code x quantity" with the code's leading zeros left out and
    /// the discount where there is one ("7441000000005 x 1", "1 x 1 at 74").
    QStringList savedLines();
    /// Runs the attempt, which types the keys that a case is about and answers their widest gap, and again after
    /// `startOver` while the server stamped them apart, three times in all: a case about keys that the program takes
    /// as one typing learns nothing from two. Answers the last attempt's gap; fails where each was apart.
    milliseconds typedAsOneTyping(const std::function<milliseconds()>& attempt, const std::function<void()>& startOver);
    qint64 invoicesSaved() { return value("select count(*) from fadocument").integer(); }

    XDisplay display;
    TestCompany company;

private:
    const QString installation_;

protected:
    RealProgram program{display, company, installation_};
    Connection db{company.source()};
};

} // namespace nivar::xkeys
