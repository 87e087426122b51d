/*
 * Runs a Python SMTP server as a child process and exchanges files with it through a temporary
 * folder: the key and certificate go in, the "ready" mark and the "received" text come out. The
 * constructor returns once "ready" exists, or records a test failure after 15 seconds.
 */
#include "support/loopback_smtp.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nivar {
namespace {

/// A loopback port that nothing listens on.
int freePort() {
    const int socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    // The address asks for port 0, so the kernel picks a free one, which getsockname writes back
    // into `address`.
    EXPECT_TRUE(bind(socket_, generic, size) == 0 && getsockname(socket_, generic, &size) == 0);
    close(socket_);
    return ntohs(address.sin_port);
}

} // namespace

LoopbackSmtp::LoopbackSmtp() : account{"127.0.0.1", freePort(), "cuenta", "secreto"} {
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=test", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", folder_.filePath("key.pem"), "-out", certificate()});
    EXPECT_TRUE(openssl.waitForFinished(60'000) && openssl.exitCode() == 0);
    server_.start("/usr/bin/python3", {"tests/output/smtp_server.py", QString::number(account.port), folder_.path()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder_.filePath("ready")); }, 15'000))
        << server_.readAllStandardError().toStdString();
}

LoopbackSmtp::~LoopbackSmtp() {
    server_.terminate();
    // Lets the process end before the members, the folder among them, are destroyed.
    server_.waitForFinished();
}

QStringList LoopbackSmtp::received() const {
    QFile file(folder_.filePath("received"));
    // An empty file gives a list of one empty line, not an empty list.
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
}

} // namespace nivar
