#pragma once

#include "core/lookup.h"

/// What forms most often pick from the suite's shared data, or from the older suite's where that is in use.
/// In each lookup the first column is the code and the second the name.
namespace nivar {

/// Posting accounts.
Lookup accountLookup(Session& session);
/// Credit lines that can be used in invoicing.
Lookup creditLineLookup(Session& session);
/// Associates and clients.
Lookup customerLookup(Session& session);

struct PickedCustomer {
    /// The customer's code or, where associates go by their cards, the card number.
    QString code;
    QString name;
    /// "A" associate, "C" client; empty under the older suite.
    QString ctipoclien;
};
/// What a row of customerLookup stands for.
PickedCustomer pickedCustomer(const Row& row);

/// The client or associate of the identifier typed: the older suite's associate where that is in use, else one of the
/// associates' and clients' view; not there and where asked, an active associate of that national identity number,
/// whose code then stands for it. Nothing when none is found. A failed read refuses with the server's message.
std::optional<PickedCustomer> clientTyped(Session& session, const QString& typed, bool byIdentityNumber = false);

/// The account's description in the chart of accounts, or else in the older suite's where that is in use; empty when it
/// is not there.
QString buscar_cuenta(Session& session, const QString& account);

/// Whether the accounting parameters let forms change accounts. Refuses when there are none.
bool habilita_cuenta(Session& session);

} // namespace nivar
