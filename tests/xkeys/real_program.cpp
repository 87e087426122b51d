/*
 * Runs the real program as a child process on a test's X display, drives it with typed keys and
 * reads the outcome from its windows, its print folder and its log. The constructor lays out a
 * temporary home, starts the program there and signs on, and the later steps build on that
 * sign-on. Most helpers follow one rhythm: type, wait for a window's title, then `settle`, so that
 * the next key or check meets a program that has read what came before. The fixture's helpers add
 * a cashier's pace to this, waiting a second before Enter answers a box, and compare notices by
 * their pixels.
 */
#include "xkeys/real_program.h"

#include "forms/type_ahead.h"
#include "support/rows_as_text.h"

#include <QFile>
#include <QLabel>
#include <QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace nivar::xkeys {
namespace {

constexpr const char* password = "clave.prueba1";

// The assertion leaves only this function: the test is marked as failed, but the constructor that
// called it goes on. The bytes are surely on disk only once `file` closes at the end of the scope,
// so the files are complete before the program starts.
void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Truncate)) << path.toStdString();
    file.write(text);
}

/// The tests' data source, whose server every test shares, naming the company's own database.
QByteArray dataSources(const TestCompany& company) {
    QFile shared(qEnvironmentVariable("ODBCINI"));
    if (!shared.open(QFile::ReadOnly)) {
        ADD_FAILURE() << "No data sources in $ODBCINI";
        return {};
    }
    // The shared file's own Database lines are left out and the company's is appended at the very
    // end, where it falls in the last section of the file. "[x]", "Driver=d", "Database=shared"
    // becomes "[x]", "Driver=d", "Database=" with the company's name.
    QByteArray text;
    for (const QByteArray& line : shared.readAll().split('\n')) {
        if (!line.trimmed().startsWith("Database"))
            text += line + '\n';
    }
    return text.trimmed() + "\nDatabase=" + company.source().database.toUtf8() + '\n';
}

} // namespace

// The first bound is inclusive and the second exclusive: a gap of exactly `burst + jitter` is
// still within a burst, and one of exactly `withACharacter` is already apart.
Stamped stampedAs(milliseconds gap) {
    if (gap <= TypeAhead::burst + TypeAhead::jitter)
        return Stamped::InABurst;
    return gap < TypeAhead::withACharacter ? Stamped::Split : Stamped::Apart;
}

std::string told(milliseconds gap) {
    // Indexed by the value of `Stamped`, so the names must stay in the order of its enumerators.
    static const char* const names[]{"within a burst", "split", "apart"};
    return std::to_string(gap.count()) + " ms, " + names[int(stampedAs(gap))];
}

RealProgram::RealProgram(XDisplay& display, const TestCompany& company, const QString& installation)
    : display_(display) {
    // Without a display nothing is started: `running` is then false, which also ends the waits
    // that ask for it.
    if (display.name().isEmpty())
        return;
    // The program reads its installation from the company as it starts.
    if (!installation.isEmpty())
        Connection(company.source()).run("update gecompania set ccodiclien = :code", {{"code", installation}});
    const QDir home(home_.path());
    home.mkpath("run");
    // The folder becomes XDG_RUNTIME_DIR below, which must belong to its user and be open to
    // nobody else.
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write(home.filePath("odbc.ini"), dataSources(company));
    write(home.filePath("REGDB.INI"), "TIPO BASE DATOS =1\n");
    write(home.filePath("nivar.ini"), "[database]\nregdb = " + home.filePath("REGDB.INI").toUtf8() +
                                          "\n[output]\nfolder = " + home.filePath("impresos").toUtf8() + '\n');

    // The rest of the environment is inherited, but a Qt platform chosen for the tests' own
    // process must not reach the program, which has to show itself on the X display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "QT_LOGGING_RULES", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(variable);
    environment.insert("DISPLAY", display.name());
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("ODBCINI", home.filePath("odbc.ini"));
    environment.insert("NIVAR_SETTINGS", home.filePath("nivar.ini"));
    // The X keyboard library copies the server's names with a bounded strndup of strings that end at their bound, not
    // at a zero: the address sanitizer's strict string checks take that for an overflow and end the program at its
    // start. Every other check stays.
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    // All of this is set before `start`, as a process already started takes no change of its
    // environment, folder or output. With the channels merged, the log holds the program's errors
    // beside its ordinary output.
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(home.path());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(home.filePath("nivar.log"));
    endsWithTheTest(process_);
    process_.start(NIVAR_PROGRAM, QStringList{});
    if (!process_.waitForStarted(30000)) {
        ADD_FAILURE() << "The program did not start: " << process_.errorString().toStdString();
        return;
    }

    // The first start asks for the administrator's password, twice.
    XDisplay::waitFor([&] { return !running() || display.active().title.startsWith("Facturación e Inventarios"); });
    // The wait above also ends when the program does, so a program that fails at its start is
    // reported at once with its log, not after the whole guard. The failure is not fatal: the
    // object stays usable, with no one signed on.
    if (!running() || !display.awaitActive("Facturación e Inventarios").id) {
        ADD_FAILURE() << "The program showed nothing: " << log().toStdString() << "\nWhere it stands:\n"
                      << whereItStands().toStdString();
        return;
    }
    display.keys(QString(password) + " Tab " + password + " Enter", 10ms);
    display.awaitActive(mainTitle);
}

RealProgram::~RealProgram() {
    if (process_.state() == QProcess::NotRunning)
        return;
    // A stopped process acts on SIGTERM only once it is continued, so without this a test that
    // ended after `stop` would wait the full 20 seconds and then have to kill the program.
    resume();
    process_.terminate();
    if (!process_.waitForFinished(20000)) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

QString RealProgram::whereItStands() {
    if (!running())
        return "it has ended";
    // What each of its threads waits for, where a debugger is at hand.
    QProcess debugger;
    // The debugger halts the program while it reads the stacks and lets it go on afterwards. One
    // that is not installed fails the wait below as one that hangs does. Only the last 12000
    // characters of the answer are kept.
    debugger.start("gdb", {"-p", QString::number(process_.processId()), "-batch", "-ex", "thread apply all bt 25"});
    if (!debugger.waitForFinished(60000))
        return "no debugger answered";
    return QString::fromLocal8Bit(debugger.readAllStandardOutput()).right(12000);
}

QString RealProgram::log() const {
    QFile file(QDir(home_.path()).filePath("nivar.log"));
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// In the order of their names, not of their printing. A folder not yet created gives an empty
// list, and a file counts as soon as it exists, even if the program is still writing it.
QStringList RealProgram::printed() const {
    return QDir(printFolder()).entryList(QDir::Files, QDir::Name);
}

QString RealProgram::printFolder() const {
    return QDir(home_.path()).filePath("impresos");
}

void RealProgram::openRegister() {
    display_.awaitActive(mainTitle);
    display_.key("alt+p");
    display_.key("f");
    display_.awaitActive("Entrada a facturación");
    display_.key("Return");
    display_.awaitActive(registerTitle);
    settle();
}

void RealProgram::openQuickSale() {
    display_.awaitActive(mainTitle);
    display_.key("alt+p");
    display_.key("v");
    display_.key("Return");
    display_.awaitActive("Entrada a facturación");
    display_.key("Return");
    // Compared whole, because `registerTitle` begins with all of `quickSaleTitle`: a match on the
    // beginning alone would take the register for the quick sale.
    XDisplay::waitFor([&] { return display_.active().title == quickSaleTitle; });
    settle();
}

void RealProgram::openByName(const QString& name, const QString& title) {
    display_.awaitActive(mainTitle);
    display_.key("ctrl+o");
    display_.awaitActive("Abrir formulario por nombre");
    display_.keys(name + " Return", 8ms);
    display_.awaitActive(title);
    settle();
}

// The ping goes to the active window behind the keys already sent, so its answer shows that they
// were read. Each turn of the loop either ends or finds that the window asked has closed, and asks
// the next one.
void RealProgram::settle() {
    for (;;) {
        // Between two windows, one closing and the next not yet shown, none is active for a moment.
        XDisplay::waitFor([&] { return display_.active().id || !running(); });
        const TopWindow active = display_.active();
        // No active window after the wait, as when the program has ended, is no failure here: the
        // caller's own checks tell it.
        if (!active.id || display_.awaitPing(active.id))
            return;
        // A window that the keys typed closed before the program read the ping: the one in front now tells.
        const std::vector<TopWindow> shown = display_.windows();
        // Only a window that is gone excuses the missing answer. One still shown belongs to a
        // program that does not read its events, which is reported.
        if (std::ranges::none_of(shown, [&](const TopWindow& window) { return window.id == active.id; })) {
            XDisplay::waitFor([&] { return display_.active().id != active.id; }, 1s);
            continue;
        }
        ADD_FAILURE() << "The program answers no ping";
        return;
    }
}

// A stopped process still counts as running for QProcess, so `resume` finds it. Nothing that needs
// an answer, such as `settle`, can succeed between the two.
void RealProgram::stop() {
    if (running())
        ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void RealProgram::resume() {
    if (running())
        ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

// Runs before the fixture's members are destroyed, so the program's windows are still on the
// screen to be saved.
void RealProgramTest::TearDown() {
    if (!HasFailure())
        return;
    const QString folder = qEnvironmentVariable("NIVAR_SCREENS", QDir::tempPath());
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds slashes, which no file's name may.
    const QString name = QString("xkeys-%1.%2.png").arg(test->test_suite_name(), test->name()).replace('/', '-');
    const QString path = QDir(folder).filePath(name);
    display.saveScreen(path);
    ADD_FAILURE() << "The screen: " << path.toStdString() << "\nThe program's log:\n"
                  << program.log().right(4000).toStdString();
}

// Each key is read before the next is typed, so F6 meets the new invoice that F5 opened.
void RealProgramTest::startSale() {
    program.openRegister();
    display.key("F5");
    program.settle();
    display.key("F6");
    program.settle();
}

void RealProgramTest::scan(const QString& code) {
    display.keys(code + " Enter", 8ms);
    program.settle();
}

namespace {

/// A notice as the program draws it, with its style and at the size of the window that shows it: the lines of its text
/// as they wrap there.
QImage noticeDrawn(const QString& text, const QSize& size) {
    QLabel notice;
    // The property is set before the label is polished, as a style sheet's rule on a property is
    // matched then. The width is measured with wrapping still off: a text 700 pixels wide wraps in
    // a window of 400 and stays on one line in a window of 800.
    notice.setProperty("role", "notice");
    notice.setTextFormat(Qt::PlainText);
    notice.setText(text);
    notice.ensurePolished();
    notice.setWordWrap(notice.sizeHint().width() > size.width());
    notice.resize(size);
    return notice.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// How many pixels of the two pictures differ, all of them where their sizes do.
qint64 pixelsApart(const QImage& one, const QImage& other) {
    // Pictures of 300x40 and 280x60 count as 300 * 60 = 18000 pixels apart, so a wrong size is
    // never taken for a match.
    if (one.size() != other.size())
        return qint64(std::max(one.width(), other.width())) * std::max(one.height(), other.height());
    qint64 apart = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            // A pixel counts once, by its widest channel: red 200 against 208 is still the same,
            // 200 against 209 is not. Slight differences of rendering are thus let through.
            apart += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b))}) > 8
                         ? 1
                         : 0;
        }
    }
    return apart;
}

} // namespace

TopWindow RealProgramTest::notice() {
    for (const TopWindow& window : display.windows()) {
        if (display.typeOf(window.id) == "_NET_WM_WINDOW_TYPE_UTILITY")
            return window;
    }
    return {};
}

// The picture is taken from the screen at the notice's place, so whatever covers the notice counts
// as pixels apart. The -1 keeps a missing notice from passing for the 0 of a perfect match.
qint64 RealProgramTest::noticeApartFrom(const QString& text) {
    const TopWindow told = notice();
    const QRect place = told.id ? display.placeOf(told.id) : QRect();
    return place.isEmpty() ? -1 : pixelsApart(display.image(place), noticeDrawn(text, place.size()));
}

TopWindow RealProgramTest::readBox(const QString& title) {
    const TopWindow box = display.awaitActive(title);
    // The pause sets the caller's next key apart from those typed before the box came, so that it
    // is a typing of its own. It is spent even where no box came, which the caller sees by the
    // empty id.
    std::this_thread::sleep_for(1s);
    return box;
}

bool RealProgramTest::answerBox(const QString& title, const QString& home) {
    if (!readBox(title).id)
        return false;
    display.key("Return");
    display.awaitActive(home);
    program.settle();
    return true;
}

// Stops at a home, at a front window without a title or after five boxes, so that a box raised
// again and again cannot hold the test forever. The wait goes by the window's id, not its title:
// two refusals in a row with the same title are both answered and both listed.
QStringList RealProgramTest::answerWhatStands(const QStringList& homes) {
    QStringList answered;
    for (int box = 0; box < 5; ++box) {
        program.settle();
        const TopWindow front = display.active();
        if (front.title.isEmpty() || homes.contains(front.title))
            break;
        std::this_thread::sleep_for(1s);
        display.key("Return");
        answered += front.title;
        XDisplay::waitFor([&] { return display.active().id != front.id; });
    }
    return answered;
}

bool RealProgramTest::saveSale() {
    // The keys below mean something else in another window, so nothing is typed unless the
    // register itself is in front.
    if (display.active().title != registerTitle) {
        ADD_FAILURE() << "Not at the register to save: " << display.active().title.toStdString();
        return false;
    }
    display.key("F9");
    if (!display.awaitActive(paymentTitle).id)
        return false;
    display.key("F9");
    display.awaitActive(registerTitle);
    program.settle();
    display.key("F5");
    acceptUntilPrinted(registerTitle);
    return !program.printed().isEmpty();
}

bool RealProgramTest::saveQuickSale(const QString& cash) {
    display.key("F8");
    if (!display.awaitActive(cashReceiptTitle).id)
        return false;
    program.settle();
    display.keys(cash + " Enter", 8ms);
    acceptUntilPrinted(quickSaleTitle);
    return !program.printed().isEmpty();
}

QStringList RealProgramTest::acceptUntilPrinted(const QString& home) {
    // Only a file beyond those already there ends the wait: with two printed before, it takes a
    // third. `home` must be in front as well, since the file may exist while a dialog still
    // stands.
    const qsizetype before = program.printed().size();
    QStringList accepted;
    unsigned long answered = 0;
    const bool printed = XDisplay::waitFor([&] {
        const TopWindow front = display.active();
        if (program.printed().size() > before && front.title == home)
            return true;
        // Each window gets one Enter, remembered by its id: without that, a dialog slow to close
        // would be sent a second one, which could land on the window behind it.
        if (front.id && front.title != home && front.id != answered) {
            std::this_thread::sleep_for(1s);
            display.key("Return");
            answered = front.id;
            accepted += front.title;
        }
        return false;
    });
    EXPECT_TRUE(printed) << "no file printed; accepted: " << accepted.join(" | ").toStdString();
    program.settle();
    return accepted;
}

void RealProgramTest::expectStandingThenAccepted(const QString& title, const QString& home) {
    EXPECT_TRUE(readBox(title).id) << title.toStdString() << " never stood";
    // The box has been seen once already; asking for its title again after `settle` shows that
    // none of the keys typed earlier closed it.
    program.settle();
    EXPECT_EQ(display.active().title, title) << "the keys typed with what opened it answered it";
    EXPECT_THAT(program.printed(), IsEmpty());
    acceptUntilPrinted(home);
    std::this_thread::sleep_for(1s);
    program.settle();
}

// Code 0000001 with quantity 1.000 and discount 74.00 reads "1 x 1 at 74". A discount of zero or
// null adds nothing.
QStringList RealProgramTest::savedLines() {
    return db
        .query("select ltrim(l.cnumproduc, '0') || ' x ' || trim_scale(l.ncantidad) || "
               "case when l.ndescuento <> 0 then ' at ' || trim_scale(l.ndescuento) else '' end as line "
               "from fadetadocu l order by l.nconsdocum, l.norden")
        .texts("line");
}

// Only `Apart` is tried again: a `Split` gap is returned as it is, for the caller to judge. Three
// attempts have two calls of `startOver` between them and none after the last, so the state that
// the last attempt left is there for the caller's checks. A fatal failure ends the tries at once.
milliseconds RealProgramTest::typedAsOneTyping(const std::function<milliseconds()>& attempt,
                                               const std::function<void()>& startOver) {
    constexpr int attempts = 3;
    std::vector<std::string> gaps;
    for (int made = 1;; ++made) {
        const milliseconds gap = attempt();
        gaps.push_back(told(gap));
        if (stampedAs(gap) != Stamped::Apart || HasFatalFailure())
            return gap;
        if (made == attempts) {
            ADD_FAILURE() << "the server stamped the keys apart, as two typings, each time: " << gaps[0] << "; "
                          << gaps[1] << "; " << gaps[2];
            return gap;
        }
        std::cout << "The server stamped the keys " << gaps.back() << ": typed again" << std::endl;
        startOver();
    }
}

QStringList RealProgramTest::rows(const QString& select) {
    return rowsAsText(db, select);
}

} // namespace nivar::xkeys
