#pragma once

#include "output/mail.h"

namespace nivar {

class NetworkMail : public MailTransport {
public:
    /// `program` reads a whole message from its standard input, as "sendmail -i -t" does. `authorities` is a file
    /// of certificates to trust in place of the system's.
    explicit NetworkMail(QString program, QString authorities = {})
        : program_(std::move(program)), authorities_(std::move(authorities)) {}

    /// With STARTTLS where the server offers it, and with TLS from the start on port 465.
    void sendBySmtp(const SmtpServer& server, const Mail& mail) override;
    void sendByProgram(const Mail& mail) override;

private:
    QString program_;
    QString authorities_;
};

} // namespace nivar
