#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace nivar {

class RawJob;
class Spooler;

/// One byte per character, as receipt printers expect it; "?" for a character that the code page lacks, one for a
/// character beyond the basic plane too.
QByteArray windows1252(const QString& text);
/// The text as a printer shows it, one unit for each column that it prints. Each control character is a blank: those
/// below 32, 127, and the upper ones of 128 to 159, which printers with upper control codes read as commands; and so
/// are the line and paragraph separators and the noncharacters (`withControlsBlanked`, as files and reports do). The
/// typographic characters that code page 1252 writes as those same bytes (€ ‚ „ … Š ‹ Œ Ž ‘ ’ “ ” • – — › and the
/// rest) become an ASCII look-alike, one for one, or "?". The text is composed first (NFC), so that an accent typed
/// apart joins its letter; format characters (category Cf: bidirectional marks, joiners, soft hyphens) are dropped;
/// and a character that the code page lacks, however it is spelt (a letter with an accent that composes into none,
/// an emoji with its modifiers), is one "?". The result is the same text blanked again.
/// Every raw job writes its texts through this one blanking, fixed texts and values from the database alike, so
/// that no byte of 128 to 159 is text and only the job's own commands reach the printer as such; a text measured
/// for its columns is measured blanked.
QString blankedControls(QString text);
/// What a receipt or a dot-matrix page says, without the printer's commands.
QString readableText(const QByteArray& job);

/// Sends bytes to a printer unchanged. It shows no message: every operation answers whether it succeeded.
class printdev {
public:
    /// Without a name it takes the first printer whose name begins with `defprtname`.
    explicit printdev(Spooler& spooler, const QString& printer = {}, const QString& defprtname = {});
    ~printdev();

    /// Starts a job, after closing the open one.
    bool oopen();
    /// Sends the file `cfilename`. False for a missing or empty file, or when any part of it was refused.
    bool oprintfile();
    /// Sends the bytes. False when there are none.
    bool oprintmem(const QByteArray& bytes);
    /// Ends the job, which then prints. False when the spooler did not take it.
    bool oclose();
    bool oisopen() const { return job_ != nullptr; }

    /// The printer's name.
    QString cprintername;
    /// The file that oprintfile sends.
    QString cfilename;

private:
    Spooler& spooler_;
    std::unique_ptr<RawJob> job_;
};

/// Sends the bytes as one job. False when the printer cannot be opened or did not take them all.
bool printRaw(Spooler& spooler, const QString& printer, const QByteArray& bytes);

} // namespace nivar
