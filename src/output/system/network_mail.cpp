/*
 * Hands a mail to an SMTP server through libcurl, or to a mail program through its standard input.
 * Both ways take the message from mimeMessage and report failure by throwing MailError, so a
 * normal return means that curl or the program reported success. The SMTP way also gives curl the
 * sender and recipients separately, because the envelope is not read from the message's headers.
 */
#include "output/system/network_mail.h"

#include "output/system/mime.h"

#include <QBuffer>
#include <QProcess>
#include <QUrl>

#include <curl/curl.h>

namespace nivar {
namespace {

constexpr int secureSmtpPort = 465;
constexpr int programTimeoutMs = 60'000;

/// The address may carry its own port: "mail.example:587".
QByteArray urlOf(const SmtpServer& server) {
    QUrl url;
    url.setAuthority(server.host.trimmed());
    if (url.host().isEmpty())
        throw MailError("La dirección del servidor de correo no es válida.");
    if (url.port() < 0 && server.port > 0)
        url.setPort(server.port);
    url.setScheme(url.port() == secureSmtpPort ? "smtps" : "smtp");
    return url.toEncoded(QUrl::RemoveUserInfo);
}

using Recipients = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

Recipients recipientsOf(const Mail& mail) {
    const QStringList addresses = addressesIn(mail.to) + addressesIn(mail.copies);
    curl_slist* list = nullptr;
    for (const QString& address : addresses)
        list = curl_slist_append(list, QString('<' + address + '>').toUtf8());
    return {list, curl_slist_free_all};
}

// Called by curl for each block of the upload. A read error gives -1, which would turn into a huge
// unsigned size, so it becomes 0, the end of the data.
std::size_t readMessage(char* into, std::size_t size, std::size_t count, void* message) {
    return std::max<qint64>(static_cast<QBuffer*>(message)->read(into, qint64(size * count)), 0);
}

} // namespace

void NetworkMail::sendBySmtp(const SmtpServer& server, const Mail& mail) {
    QBuffer message;
    message.setData(mimeMessage(mail));
    message.open(QBuffer::ReadOnly);
    const Recipients recipients = recipientsOf(mail);
    std::array<char, CURL_ERROR_SIZE> detail{};

    // Declared after the message, the recipients and the error buffer so that it is destroyed
    // before them: curl keeps pointers to all three and copies none.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> transfer(curl_easy_init(), curl_easy_cleanup);
    // curl_easy_setopt is variadic and converts nothing, so numeric options must arrive here as
    // long. Strings may be temporaries, as in setText, because curl copies them.
    const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(transfer.get(), option, value); };
    const auto setText = [&](CURLoption option, const QString& text) { set(option, text.toUtf8().constData()); };
    setText(CURLOPT_URL, urlOf(server));
    setText(CURLOPT_PROXY, "");
    setText(CURLOPT_MAIL_FROM, '<' + addressesIn(mail.from).value(0) + '>');
    set(CURLOPT_MAIL_RCPT, recipients.get());
    set(CURLOPT_USE_SSL, long(localServer_ ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!authorities_.isEmpty())
        setText(CURLOPT_CAINFO, authorities_);
    if (!server.user.isEmpty()) {
        setText(CURLOPT_USERNAME, server.user);
        setText(CURLOPT_PASSWORD, server.password);
    }
    // These limits are in seconds and catch a stalled connection, not a long one: a big message
    // may take longer while at least one byte per second moves.
    for (const CURLoption limit : {CURLOPT_CONNECTTIMEOUT, CURLOPT_SERVER_RESPONSE_TIMEOUT, CURLOPT_LOW_SPEED_TIME})
        set(limit, long(server.timeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_READFUNCTION, readMessage);
    set(CURLOPT_READDATA, &message);
    set(CURLOPT_ERRORBUFFER, detail.data());

    const CURLcode result = curl_easy_perform(transfer.get());
    if (result == CURLE_USE_SSL_FAILED)
        throw MailError("El servidor de correo " + server.host.trimmed() +
                            " no ofrece una conexión cifrada; el correo no se envió, para que la contraseña y el "
                            "mensaje no viajen sin cifrar.",
                        result);
    if (result != CURLE_OK)
        throw MailError(QString::fromUtf8(detail[0] ? detail.data() : curl_easy_strerror(result)), result);
}

void NetworkMail::sendByProgram(const Mail& mail) {
    const QByteArray message = mimeMessage(mail).replace("\r\n", "\n");
    const QStringList words = QProcess::splitCommand(program_);
    QProcess program;
    program.start(words.value(0), words.mid(1));
    if (!program.waitForStarted())
        throw MailError("No se pudo iniciar el programa de correo " + words.value(0) + ".");
    program.write(message);
    // Closing the channel gives the program its end of input; one that reads to the end would
    // otherwise wait until the timeout.
    program.closeWriteChannel();
    if (!program.waitForFinished(programTimeoutMs))
        throw MailError("El programa de correo no respondió.");
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        const QString complaint = QString::fromLocal8Bit(program.readAllStandardError());
        throw MailError(("El programa de correo no aceptó el mensaje.\n" + complaint).trimmed(), program.exitCode());
    }
}

} // namespace nivar
