"""An SMTP server on loopback: smtp_server.py PORT FOLDER [plain]. It demands STARTTLS and a password, refuses the
recipient "nadie@", and describes the last message in FOLDER/received. With "plain" it offers no TLS at all and takes
the password in clear."""
import email
import email.policy
import signal
import ssl
import sys
from pathlib import Path

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

folder = Path(sys.argv[2])


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("nadie@"):
            return "550 No such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        lines = [" ".join(envelope.rcpt_tos), message["From"], message["Subject"], str(message["Bcc"])]
        lines += message.get_body().get_content().splitlines()
        lines += [f"{part.get_filename()} {part.get_payload(decode=True).hex()}" for part in message.iter_attachments()]
        (folder / "received").write_text("\n".join(lines), encoding="utf-8")
        return "250 OK"


def authenticate(server, session, envelope, mechanism, data):
    return AuthResult(success=(data.login, data.password) == (b"cuenta", b"secreto"), handled=False)


if sys.argv[3:] == ["plain"]:
    security = dict(auth_require_tls=False)
else:
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(folder / "cert.pem", folder / "key.pem")
    security = dict(tls_context=tls, require_starttls=True)
Controller(Handler(), hostname="127.0.0.1", port=int(sys.argv[1]), authenticator=authenticate, auth_required=True,
           **security).start()
(folder / "ready").touch()
signal.pause()
