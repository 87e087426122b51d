#pragma once

#include "ledger/journal.h"

/// A client's receivables, as the sale creates them and the void cancels them. Everything here belongs inside the
/// caller's transaction.
namespace nivar {

/// A receivable to be created: the row of `cur_datcred`.
struct ReceivableRequest {
    /// The client.
    QString cidcliente;
    /// The number offered: the invoice's, without its leading zeros.
    QString cctacobrar;
    /// The receivable line.
    QString cidlinea;
    /// The note.
    QString cobservaci;
    /// The interest rate.
    Decimal ntasainter;
    /// The payment frequency.
    QString cfrecupago;
    /// The instalment; 0 to divide the amount by the term.
    Decimal ncuota;
    /// The number of instalments.
    int nplazo = 0;
    /// The amount.
    Decimal nmtoinicia;
    /// The price of a card, where the line bills per card.
    Decimal npreciouni;
    /// The cards sold.
    Decimal ncantcarne;
    /// The persons per card.
    int nnumperson = 0;
    /// The amount refinanced.
    Decimal nmtorefund;
    /// The amount disbursed.
    Decimal nmtodesemb;
    /// The first day.
    QDate dfechainic;
    /// What the disbursement was: "FACTURACION" for a sale.
    QString ctipodesem;
    /// The bank account of the disbursement.
    QString cctabancar;
    /// Its account.
    QString ccuentacon;
    /// Its form: 4 for a sale.
    int nformapago = 0;
    /// The entry that the receivable belongs to; empty under the older suite.
    EntryKey entry;
    /// The invoice's number, without its leading zeros.
    QString cnumdocume;
};

/// The receivable service `creditos`.
class Creditos {
public:
    explicit Creditos(Session& session) : session_(session) {}

    /// The invoice that the receivables are created for.
    qint64 nconsdocum = 0;

    /// Creates the receivable and its instalment plan, and answers its number. When given an entry, the receivable's
    /// account is debited in it.
    QString crear(const ReceivableRequest& request, JournalLines* entry = nullptr, Decimal exchangeRate = 1);
    /// Cancels a receivable that nothing has been paid on.
    void anular_credito(const QString& client, const QString& number);

private:
    QString numberFor(const ReceivableRequest& request, const Row& line);

    Session& session_;
};

/// The instalments in which the instalment repays the amount by the calculation method; -1 when it cannot, with the
/// reason in `message` where there is one. `rate` is a yearly percentage.
int getplazo(Decimal amount, Decimal rate, Decimal instalment, int dayBase, int periodDays, const QString& method,
             QString* message = nullptr);

/// Refuses an entry whose lines written so far do not balance.
void verificar_asiento(const Statements& db, const EntryKey& entry);

} // namespace nivar
