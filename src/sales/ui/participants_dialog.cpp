#include "forms/form.h"
#include "forms/list_mover.h"
#include "sales/entry/sale_participants.h"
#include "sales/ui/entry_dialogs.h"

namespace nivar {
namespace {

/// Each seller is recorded or dropped as the cashier moves it, so leaving the dialog in any way keeps the list.
class ParticipantsDialog : public Form {
public:
    ParticipantsDialog(Workspace& workspace, const InvoiceHeader& invoice, const Table& sellers,
                       const PostingRight& right)
        : Form(workspace, "fafpfavend", "Participantes en venta"), invoice_(invoice), right_(right),
          lists_(new ListMover(*this, "Vendedores", "Participantes de la venta")) {
        const QStringList recorded = participantsOf(session, invoice_);
        ListMover::Entries available, chosen;
        for (const Row& seller : sellers) {
            const ListMover::Entry entry{seller.text("ccodigousu"), seller.text("cnomusuari")};
            (recorded.contains(entry.code, Qt::CaseInsensitive) ? chosen : available).push_back(entry);
        }
        // A participant who no longer sells stays listed, by code.
        for (const QString& code : recorded) {
            if (std::ranges::none_of(
                    chosen, [&](const auto& entry) { return entry.code.compare(code, Qt::CaseInsensitive) == 0; }))
                chosen.push_back({code, code});
        }
        lists_->setAvailable(available, chosen);
        // A seller whose change the register's right refuses stays where it was.
        lists_->onAdd = [this](const ListMover::Entry& seller) {
            addParticipant(session, invoice_, seller.code, right_);
        };
        lists_->onRemove = [this](const ListMover::Entry& seller) {
            removeParticipant(session, invoice_, seller.code, right_);
        };
        setBody(Down{hint("Factura " + invoice_.cnumdocume), lists_,
                     Buttons{comando("cmdSalir", "&Cerrar", [this] { accept(); }).icon("check-lg").primary()}});
    }

private:
    InvoiceHeader invoice_;
    PostingRight right_;
    ListMover* lists_;
};

} // namespace

void fafpfavend(Form& host, const InvoiceHeader& invoice, const Table& sellers) {
    ParticipantsDialog dialog(host.workspace, invoice, sellers, PostingRight{host.objectName(), RightKind::Process});
    dialog.showModal();
}

} // namespace nivar
