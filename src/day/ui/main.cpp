// nivar-bench-windows: the shop's figures that only the windows show, on a company made by "nivar-day bench".
//
//   nivar-bench-windows --database NAME [--sales N] [--forms REGEX]
//
// It works as a cashier does, by keys on the real windows, and prints one "name value" line per figure: the time
// from a scanner's Enter to the line on the screen, the opening of the slowest form, and the memory after N sales on
// the invoice form (after half of them too, so that a leak shows). --forms opens only the forms whose names match, and
// tells the time of each.
#include "app/all_forms.h"
#include "app/all_layouts.h"
#include "app/menu/menu.h"
#include "base/dates.h"
#include "core/errors.h"
#include "core/system_devices.h"
#include "day/bench.h"
#include "day/cashier.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/printing/window_dialogs.h"
#include "forms/style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace nivar;

namespace {

void print(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void warn(const QString& line) {
    std::fputs(("nivar-bench-windows: " + line + '\n').toUtf8().constData(), stderr);
}

/// A cashier who reads every message: none is expected, so each is shown on the error output.
class WatchedUser : public UnattendedUser {
public:
    void tell(const Message& message) override { warn("told: " + message.text); }
    Answer ask(const Question& question) override { return answer.value_or(question.preselected); }

    /// What the cashier answers for the moment, where not the preselected answer.
    std::optional<Answer> answer;
};

/// Presses keys on whatever window is in front, and works each modal window that opens on the way by the keys given
/// for its name. Any other modal window is closed and reported.
class Keyboard : public QObject {
public:
    Keyboard() { qApp->installEventFilter(this); }

    void inDialog(const QString& name, const QString& keys) { scripts_[name] = keys; }

    /// Keys go in braces: "12{Enter}{F6}".
    void type(const QString& keys) {
        for (qsizetype position = 0; position < keys.size(); ++position) {
            QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : front_.data();
            if (!window)
                throw std::runtime_error("No window is open");
            if (QApplication::activeWindow() != window)
                QApplication::setActiveWindow(window);
            QWidget* target =
                window->focusWidget() && window->focusWidget()->isEnabled() ? window->focusWidget() : window;
            if (keys[position] == '{') {
                const qsizetype end = keys.indexOf('}', position);
                const QKeyCombination key = QKeySequence(keys.mid(position + 1, end - position - 1))[0];
                QTest::sendKeyEvent(QTest::Click, target, key.key(), QString(), key.keyboardModifiers());
                position = end;
            } else {
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key(keys[position].toUpper().unicode()), keys[position],
                                    Qt::NoModifier);
            }
            QApplication::sendPostedEvents();
        }
    }

    /// The window that takes the keys when no modal one is open.
    void setFront(QWidget* window) { front_ = window; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog && dialog->isWindow() && dialog->testAttribute(Qt::WA_ShowModal) && !event->spontaneous())
            QTimer::singleShot(0, dialog, [this, dialog] { work(*dialog); });
        return false;
    }

private:
    void work(QDialog& dialog) {
        // A modal form opened by its name is worked by whoever opened it.
        if (&dialog == front_)
            return;
        const QPointer<QDialog> alive(&dialog);
        const auto script = scripts_.find(dialog.objectName());
        if (script == scripts_.end())
            warn("unexpected window " + dialog.objectName() + " " + dialog.windowTitle());
        else
            type(*script);
        if (alive && alive->isVisible()) {
            if (script != scripts_.end())
                warn("the window " + dialog.objectName() + " stayed open");
            alive->done(QDialog::Rejected);
        }
    }

    QMap<QString, QString> scripts_;
    QPointer<QWidget> front_;
};

/// The resident memory of this process, in MB.
double residentMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QFile::ReadOnly))
        throw std::runtime_error("Cannot read /proc/self/status");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    throw std::runtime_error("/proc/self/status tells no VmRSS");
}

double milliseconds(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

/// The administrator at a workstation of the company, with every form and layout, and the workstation's devices.
struct Workstation {
    Workstation(const DataSource& source, const QString& regdb) : session(settingsWith(regdb), source, user) {
        session.loadCompany();
        const Row admin = session.db.find("geadminusu", {{"ccodigousu", "ADMIN"}}).value();
        session.vpbc_codusuario = "ADMIN";
        session.vpbc_nomusuario = admin.text("cnomusuari");
        session.administrador = true;
        // As the program's: the forms that the suite does not know take their rights from the menu's.
        session.menuGrants = holdsMenuRightOf;
        addAllForms(workspace);
        session.devices = systemDevices(session.settings, std::make_shared<WindowDialogs>(workspace));
        addAllLayouts(session.devices->layouts);
        // The invoice form and the bus tickets' sale and void sign on to the first register offered; the quick sale
        // to the first that it offers.
        keys.inDialog("fafplogcaj", "{Enter}");
        keys.inDialog("fpfplogcaj", "{Enter}");
        keys.inDialog("fpfploganu", "{Enter}");
        keys.inDialog("fafpcajrap", "{Enter}");
    }

    static Settings settingsWith(const QString& regdb) {
        Settings settings;
        settings.set("database/regdb", regdb);
        return settings;
    }

    /// Frees every register, as after a day whose windows were all closed.
    void freeRegisters() { session.db.run("update facajas set cestadoact = 'D'"); }

    /// Opens the form as the menu does, shown and painted; null when it refused.
    Form* open(const QString& name) {
        Form* form = workspace.doform(name);
        if (form) {
            keys.setFront(form);
            QApplication::processEvents();
        }
        return form;
    }

    void close(Form* form) {
        form->done(QDialog::Rejected);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    WatchedUser user;
    Session session;
    quint32 agedProducts = 0;
    Workspace workspace{session};
    Keyboard keys;
};

/// The opening of every registered form, three times: the median of the slowest, and the slowest first opening, then
/// each form whose median passes 300 ms, slowest first, so that none hides behind the slowest.
/// With `which`, only the forms whose names it matches, each with its time on the error output.
void timeFormOpenings(Workstation& station, const QRegularExpression& which, bool tellEach) {
    QString slowest;
    double slowestMs = 0;
    QString slowestFirst;
    double slowestFirstMs = 0;
    std::vector<std::pair<double, QString>> slow;
    for (const FormEntry& entry : station.workspace.forms()) {
        if (!which.match(entry.name).hasMatch())
            continue;
        std::vector<double> spent;
        for (int time = 0; time < 3; ++time) {
            station.freeRegisters();
            QElapsedTimer clock;
            clock.start();
            Form* form = station.open(entry.name);
            const double ms = milliseconds(clock);
            if (!form) {
                warn(entry.name + " did not open");
                break;
            }
            station.close(form);
            spent.push_back(ms);
        }
        if (spent.empty())
            continue;
        if (tellEach)
            warn(QString("%1 opens in %2 ms, the first time in %3").arg(entry.name).arg(median(spent)).arg(spent[0]));
        if (const double ms = median(spent); ms > 300)
            slow.emplace_back(ms, entry.name);
        if (const double ms = median(spent); ms > slowestMs) {
            slowestMs = ms;
            slowest = entry.name;
        }
        if (spent.front() > slowestFirstMs) {
            slowestFirstMs = spent.front();
            slowestFirst = entry.name;
        }
    }
    print(QString("form_open_ms %1").arg(slowestMs, 0, 'f', 1));
    print("form_open_slowest " + slowest);
    print(QString("form_first_open_ms %1").arg(slowestFirstMs, 0, 'f', 1));
    print("form_first_open_slowest " + slowestFirst);
    std::sort(slow.begin(), slow.end(), std::greater<>());
    print(QString("form_open_over_300 %1").arg(slow.size()));
    for (const auto& [ms, name] : slow)
        print(QString("form_open_ms_%1 %2").arg(name).arg(ms, 0, 'f', 1));
}

/// The nth aged product, counted round, as a scanner reads its code: the aging numbers them from 8000000000001 on.
QString scannedProduct(Workstation& station, quint32 n) {
    if (station.agedProducts == 0) {
        station.agedProducts = quint32(
            station.session.db.value("select count(*) from inproducto where cnumproduc > '008000000000000'").integer());
        if (station.agedProducts == 0)
            throw std::runtime_error("The company has no aged products");
    }
    return QString::number(8000000000001 + n % station.agedProducts);
}

/// Scans into invoices of five lines on the invoice form: the median from the Enter to the line painted.
void timeScans(Workstation& station) {
    station.freeRegisters();
    Form* form = station.open("fafpfactur");
    if (!form)
        throw std::runtime_error("The invoice form did not open");
    const Grid& grid = form->control<Grid>("grdDetalle");
    // Five products in a row, each a line of its own, from a place drawn at random.
    const quint32 first = QRandomGenerator(16).generate();
    std::vector<double> spent;
    for (int invoice = 0; invoice < 9; ++invoice) {
        station.keys.type("{F5}{F6}");
        for (int line = 0; line < 5; ++line) {
            const qsizetype before = grid.rows().size();
            station.keys.type(scannedProduct(station, first + quint32(5 * invoice + line)));
            QElapsedTimer clock;
            clock.start();
            station.keys.type("{Enter}");
            QApplication::processEvents();
            const double ms = milliseconds(clock);
            if (grid.rows().size() != before + 1)
                throw std::runtime_error("A scan showed no line");
            // The first invoice warms the caches up.
            if (invoice > 0)
                spent.push_back(ms);
        }
        // The cashier gives the invoice up, and says so: the revert button has no key of its own.
        station.user.answer = Answer::Yes;
        form->control<QPushButton>("cmdModificar").click();
        station.user.answer.reset();
        QApplication::processEvents();
    }
    station.close(form);
    print(QString("scan_ms %1").arg(median(spent), 0, 'f', 2));
}

/// Sells five-line invoices for cash on the invoice form, by keys, and tells the memory after half and after all.
void measureMemory(Workstation& station, int sales) {
    station.freeRegisters();
    Form* form = station.open("fafpfactur");
    if (!form)
        throw std::runtime_error("The invoice form did not open");
    // Cash, on which the dialog opens, the whole amount; then no paper, as a cashier who prints none.
    station.keys.inDialog("fafppagos", "{F9}");
    station.keys.inDialog("Prints_Reportes", "{Esc}");
    Connection& db = station.session.db;
    const auto savedSoFar = [&] { return db.value("select count(*) from fadocument").integer(); };
    const qint64 before = savedSoFar();
    print(QString("rss_start_mb %1").arg(residentMegabytes(), 0, 'f', 1));
    QRandomGenerator random(1000);
    QElapsedTimer clock;
    clock.start();
    station.keys.type("{F5}");
    for (int sale = 1; sale <= sales; ++sale) {
        QString keys = "{F6}";
        for (int line = 0; line < 5; ++line)
            keys += scannedProduct(station, random.generate()) + "{Enter}";
        station.keys.type(keys + "{F9}{F5}");
        if (sale == sales / 2)
            print(QString("rss_half_mb %1").arg(residentMegabytes(), 0, 'f', 1));
    }
    const double seconds = double(clock.elapsed()) / 1000;
    const qint64 saved = savedSoFar() - before;
    print(QString("rss_mb %1").arg(residentMegabytes(), 0, 'f', 1));
    print(QString("window_sales %1").arg(saved));
    print(QString("window_sale_ms %1").arg(seconds * 1000 / double(std::max(saved, qint64(1))), 0, 'f', 1));
    station.close(form);
    if (saved != sales)
        throw std::runtime_error(std::to_string(sales - saved) + " sales were not saved");
}

} // namespace

int main(int argc, char** argv) {
    nivar::readTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QApplication application(argc, argv);
    applyStyle();
    const QStringList arguments = QApplication::arguments();
    QMap<QString, QString> option;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2)
        option[arguments[i].mid(2)] = arguments[i + 1];
    if (!option.contains("database")) {
        std::fputs("usage: nivar-bench-windows --database NAME [--sales N] [--forms REGEX]\n", stderr);
        return 2;
    }
    try {
        const QTemporaryDir scratch;
        Workstation station({.dsn = option.value("dsn", "rt80"),
                             .userdsn = option.value("user", "rt80"),
                             .database = option.value("database")},
                            writeRegdb(scratch.path()));
        timeScans(station);
        if (const int sales = option.value("sales", "1000").toInt(); sales > 0)
            measureMemory(station, sales);
        const QString forms = option.value("forms");
        timeFormOpenings(station, QRegularExpression(forms.isEmpty() ? "." : "^(" + forms + ")$"), !forms.isEmpty());
        return 0;
    } catch (const std::exception& error) {
        warn(error.what());
        return 1;
    }
}
