#pragma once

#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace nivar {

struct Mail {
    /// One address, or several separated by ";" or ",".
    QString to;
    QString subject;
    QString body;
    /// Paths of files; an empty one is passed over.
    QStringList attachments;
    QString copies;
    QString from;
    QString fromName;
};

struct SmtpServer {
    QString host;
    /// 0 stands for the standard port.
    int port = 0;
    /// Without a user there is no authentication.
    QString user;
    QString password;
    /// How long the server may stay silent.
    std::chrono::seconds timeout{30};
};

/// A mail that was not handed over.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& text, int number = 0, int line = __builtin_LINE())
        : runtime_error(text.toStdString()), text(text), number(number), line(line) {}

    QString text;
    int number;
    int line;
};

/// Both ways throw a MailError when they fail.
class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual void sendBySmtp(const SmtpServer& server, const Mail& mail) = 0;
    /// Through the workstation's own mail program.
    virtual void sendByProgram(const Mail& mail) = 0;
};

} // namespace nivar
