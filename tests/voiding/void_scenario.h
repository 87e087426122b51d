#pragma once

#include "printing/layouts/printing_layouts.h"
#include "sales/posting_scenario.h"
#include "voiding/invoice_void.h"

#include <QFile>

namespace nivar {

/// Sales made with the posting, then voided.
class VoidScenario : public PostingScenario {
protected:
    /// The register's graphical format gets a positioned field, without which no voucher is printed.
    VoidScenario() {
        given("update fadetimpre set nrowparame = 2, ncolparame = 62 where cconsforma = '0001' and cparametro = '04'");
        session.devices->layouts.add(printingLayouts());
    }

    VoidSettings settings() { return readVoidSettings(session); }

    /// The backup of the invoice, which the void takes inside its transaction and can do without: a failure sweep
    /// leaves its statements alone.
    const QStringList backupTables{"fadocumori", "fadetadori"};

    /// The program that the setting names keeps what it is given, and then its argument, in the company's folder
    /// under `kept`, and answers with that text.
    void programAnswering(const QString& setting, const QString& kept, const QString& answer) {
        const QString script = company.folder().filePath(kept + ".sh");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("#!/bin/sh\ncat > '%1'\necho \"$1\" >> '%1'\necho '%2'\n")
                       .arg(company.folder().filePath(kept), answer)
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        session.settings.set(setting, script);
    }
    /// What that program kept.
    QString keptBy(const QString& kept) {
        QFile file(company.folder().filePath(kept));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    /// The invoice as the void form loads it after a search.
    InvoiceToVoid loaded(const PostedInvoice& posted, bool history = false) {
        std::optional<InvoiceToVoid> invoice = cargar_factura(session, {.ccodigocaj = till.ccodigocaj,
                                                                        .cnumdocume = posted.cnumdocume,
                                                                        .nconsdocum = posted.nconsdocum,
                                                                        .history = history});
        if (!invoice)
            throw std::logic_error("The invoice was not loaded.");
        return *invoice;
    }
    VoidRequest request(const QString& observations = {}) {
        return {.observations = observations, .ccodigocaj = till.ccodigocaj, .date = session.workDate()};
    }
    /// The whole Process command, confirmed.
    bool voidInvoice(const PostedInvoice& posted) {
        user.willAnswer(Answer::Yes);
        VoidRequest asked = request();
        return anularFactura(session, settings(), loaded(posted), asked);
    }
    VoidedInvoice post(const PostedInvoice& posted, const QString& observations = {}) {
        return guardar_anulacion(session, settings(), loaded(posted), request(observations));
    }

    /// What a sale changes and its void must give back.
    QStringList books() {
        QStringList state;
        const char* queries[]{
            "select 'stock', cnumproduc, ccodbodega, clote, nexistenci from inexistenc order by 2, 3, 4",
            "select 'product', cnumproduc, nexistenci, ntotal from inproducto order by 2",
            "select 'till', ccodigocaj, ccodmoneda, nsaldoefec, nsaldodocu from fasaldocaj order by 2, 3",
            "select 'loan', cnumoperac, nsaldocred, ncuotapres from crprestamo where nsaldocred <> 0 order by 2",
            "select 'deduction', cidasociad, ccoddeducc, cnumdeducc, nmtoprinci from dededucaso order by 2, 3, 4",
            "select 'client', cidcliente, nmntsalcxp from ccclientes order by 2",
            "select 'payable', ccodprovee, sum(nsaldodocu) from cpdocument group by ccodprovee order by 2",
            "select 'account', ccuentacon, sum(case when ctipomovim = 'DB' then nmontomovi else -nmontomovi end) from "
            "codesgnoapli group by ccuentacon having sum(case when ctipomovim = 'DB' then nmontomovi else "
            "-nmontomovi end) <> 0 order by 2",
        };
        for (const char* query : queries)
            state += rows(query);
        return state;
    }
    /// What differs from an earlier state of the books: "-" what is gone, "+" what is new.
    QStringList changedSince(const QStringList& before) {
        const QStringList now = books();
        QStringList changes;
        for (const QString& row : before)
            if (!now.contains(row))
                changes += "-" + row;
        for (const QString& row : now)
            if (!before.contains(row))
                changes += "+" + row;
        return changes;
    }
};

} // namespace nivar
