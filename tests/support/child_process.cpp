/*
 * Forks a child that runs the work under a memory and time limit and sends its outcome back as
 * text through a pipe. The parent reads to the end, then collects the child and turns a death by
 * signal into text too.
 */
#include "support/child_process.h"

#include "base/refusal.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nivar {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool limitable = false;
#else
constexpr bool limitable = true;
#endif

/// The process's address space now, in bytes.
qint64 addressSpace() {
    // An unreadable status counts as 0 bytes.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch size =
        QRegularExpression(R"(VmSize:\s+(\d+) kB)").match(QString::fromLatin1(status.readAll()));
    return size.hasMatch() ? size.captured(1).toLongLong() * 1024 : 0;
}

void writeAll(int pipe, const QByteArray& bytes) {
    // A pipe may take part of the bytes at a time, so the rest is offered again.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t step = ::write(pipe, bytes.constData() + written, size_t(bytes.size() - written));
        if (step <= 0)
            return;
        written += step;
    }
}

} // namespace

QString refusalInChild(qint64 megabytes, const std::function<void()>& work) {
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(60);
        if (limitable) {
            // The limit covers the whole address space, hence the present size is added; 64
            // megabytes allow 67108864 bytes more.
            const rlim_t most = rlim_t(addressSpace() + (megabytes << 20));
            const rlimit limit{most, most};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        QByteArray answer = "finished";
        try {
            work();
        } catch (const Refusal& refusal) {
            answer = refusal.message.text.toUtf8();
        } catch (const std::bad_alloc&) {
            answer = "out of memory";
        } catch (const std::exception& error) {
            answer = QByteArray("exception: ") + error.what();
        }
        // `_exit` skips the exit handlers and static destructors that the child inherited from the
        // test.
        writeAll(ends[1], answer);
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray answer;
    char buffer[4096];
    // Read before waiting: a child blocked on a full pipe would never end.
    for (ssize_t read; (read = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, read);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child stopped by the alarm wrote nothing, which gives "signal 14" on Linux.
    if (WIFSIGNALED(status))
        return answer.isEmpty() ? "signal " + QString::number(WTERMSIG(status)) : QString::fromUtf8(answer);
    return QString::fromUtf8(answer);
}

} // namespace nivar
