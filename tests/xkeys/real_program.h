#pragma once

#include "xkeys/x_display.h"

#include "support/scenario.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nivar::xkeys {

/// The title of the register's window and of its boxes, as the program shows them.
inline const QString registerTitle = "Facturación (Caja";
inline const QString quickSaleTitle = "Facturación Rápida";
inline const QString mainTitle = "Facturación e Inventarios - ";
inline const QString questionTitle = "Confirmación";
inline const QString paymentTitle = "FORMAS EN QUE SE PAGA LA FACTURA";

/// The real program, built beside the tests, on a private copy of the sample company and with a home of its own,
/// shown on the display. Its prints go to a folder of their own ("Guardar en archivo"), its output to a log.
class RealProgram {
public:
    /// Starts it and signs on as ADMIN, whose first password it asks for.
    RealProgram(XDisplay& display, const TestCompany& company);
    ~RealProgram();

    /// Whether it still runs; its log tells why not.
    bool running() const { return process_.state() == QProcess::Running; }
    QString log() const;
    /// The files printed to the folder of "Guardar en archivo", by name.
    QStringList printed() const;

    /// Opens the register of the Caja principal from the menu, as README's first day does: Alt+P, F, Enter.
    void openRegister();
    /// Opens the quick sale from the menu.
    void openQuickSale();
    /// Waits until the program has read every event that the server sent it so far, the keys typed included.
    void settle();

private:
    XDisplay& display_;
    QTemporaryDir home_;
    QProcess process_;
};

/// The base of the tests that drive the real program: a display, a company, the program signed on to it, and a
/// connection of the test's own to read what was saved.
class RealProgramTest : public testing::Test {
protected:
    /// The rows of the select, each as its values separated by "|".
    QStringList rows(const QString& select);
    Value value(const QString& select) { return db.value(select); }

    XDisplay display;
    TestCompany company;
    RealProgram program{display, company};
    Connection db{company.source()};
};

} // namespace nivar::xkeys
