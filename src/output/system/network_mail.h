#pragma once

#include "output/mail.h"

namespace nivar {

class NetworkMail : public MailTransport {
public:
    /// `program` reads a whole message from its standard input, as "sendmail -i -t" does. `authorities` is a file
    /// of certificates to trust in place of the system's. `localServer` says that the SMTP server runs on this
    /// machine, where nothing that it is sent crosses the network.
    explicit NetworkMail(QString program, QString authorities = {}, bool localServer = false)
        : program_(std::move(program)), authorities_(std::move(authorities)), localServer_(localServer) {}

    /// With TLS from the start on port 465, and otherwise with STARTTLS. A server that offers no TLS gets nothing,
    /// neither the password nor the message, unless it is the local one.
    void sendBySmtp(const SmtpServer& server, const Mail& mail) override;
    void sendByProgram(const Mail& mail) override;

private:
    QString program_;
    QString authorities_;
    bool localServer_;
};

} // namespace nivar
