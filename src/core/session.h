#pragma once

#include "core/session_core.h"

namespace nivar {

/// The process-wide values that a few rules read: the company's, the workstation's, and those of the form at work
/// that the logs name. A new value of the kind goes here, so that adding it rebuilds only the files that read it.
struct ProcessValues {
    /// The company's name, for headings.
    QString vpbc_nomempresa;
    /// Path of the company's logo.
    QString vpbc_rutalogo;
    /// The application's code in logs: "MIRVOL" inside the suite.
    QString vpbc_aplication = "NIVAR";
    /// Code of the current menu option.
    QString vpbc_codiopcion;
    /// Description of the current option.
    QString vpbc_detaaplica;
    /// Name of the current form.
    QString vpbcnomfor;
    /// Name of the table being maintained.
    QString vpbcnobtab;
    /// Key of the row being maintained.
    QString vpbc_valorllave;
    /// Module code of audit rows.
    QString vpbccodmod;
    /// The database kind, as last read from "REGDB.INI".
    QString tipoacceso = "1";
    /// Name of the main database.
    QString pbasedato;
    /// Whether the workstation works on an offline copy.
    bool isoffline = false;
    /// Input mask of warehouse locations.
    QString maskloc;
    /// The printer chosen for receipts.
    QString vpbc_impresora;
    /// Whether electronic invoicing is in use.
    bool vpbc_cutilfactuelec = false;
    /// Whether returns and voids are partial and total credit notes.
    bool vpbc_cvalianude = false;
    /// Whether each register has its own economic activity.
    bool vpbl_cactecoxca = false;
    /// Whether the user may resize forms.
    bool vpbc_cmodiforms = false;
    /// Whether every statement is logged.
    bool vpbc_logsqlgef = false;
    /// Whether the "Restaurantes" pad is enabled.
    bool vpcb_habilitarestauran = false;
    /// Whether the signed-on register takes customers by bar code only.
    bool vplc_solobarra = false;
};

} // namespace nivar
