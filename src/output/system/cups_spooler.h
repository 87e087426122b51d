#pragma once

#include "output/devices.h"

namespace nivar {

/// The printers of CUPS, and the file printer, which saves in `folder` and shows what it saved in `viewer`.
class CupsSpooler : public Spooler {
public:
    CupsSpooler(QString folder, std::shared_ptr<Viewer> viewer)
        : folder_(std::move(folder)), viewer_(std::move(viewer)) {}

    QStringList printers() override;
    QString defaultPrinter() override;
    std::unique_ptr<RawJob> openRaw(const QString& printer) override;
    QString print(const Document& document, const PrinterChoice& choice, const Progress& progress) override;
    SavedRawJob savedRawJob() const override { return savedRaw_; }

private:
    bool saveRaw(const QByteArray& bytes);

    QString folder_;
    std::shared_ptr<Viewer> viewer_;
    SavedRawJob savedRaw_;
};

} // namespace nivar
