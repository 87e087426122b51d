#pragma once

#include "output/mail.h"

#include <QProcess>
#include <QTemporaryDir>

namespace nivar {

/// A real SMTP server on loopback, which demands STARTTLS and the account's password, for as long as it lives.
/// It describes the last message it received: recipients, sender, subject, copies, body lines, and each attachment
/// as its name and its bytes in hexadecimal.
class LoopbackSmtp {
public:
    LoopbackSmtp();
    ~LoopbackSmtp();

    /// The certificate that the client must trust.
    QString certificate() const { return folder_.filePath("cert.pem"); }
    /// The last message, line by line; empty until one arrives.
    QStringList received() const;

    SmtpServer account;

private:
    QTemporaryDir folder_;
    QProcess server_;
};

} // namespace nivar
