#pragma once

#include "base/table.h"

#include <QMap>

namespace nivar {

/// What a layout is printed over: {"inreunidad", rows}.
struct Report {
    /// The layout's name; case and extension do not matter.
    QString layout;
    Table rows;
    /// Named values, which the layout reads as it reads columns. Printing adds `vpbc_nomempresa`, `vpbc_nomusuario`,
    /// `vpbc_codusuario`, `vpbc_codiclient`, `vpbc_rutalogo` and `printed_at` unless they are here.
    Row values;
    /// Says under the title which rows were chosen.
    QString filter;
    /// Side tables, by name.
    QMap<QString, Table> tables;
    /// In a sample, whatever the layout reads and the report lacks is made up.
    bool isSample = false;
};

/// Told how far a long job has come. Answering false cancels the job, which then throws a silent Refusal.
using Progress = std::function<bool(qsizetype done, qsizetype total)>;

} // namespace nivar
