#include "payments/ui/payment_dialog.h"

#include "core/errors.h"
#include "forms/grid.h"
#include "forms/style.h"
#include "payments/split/payment_lists.h"
#include "payments/ui/collection_notice.h"
#include "payments/ui/payment_pages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSet>

namespace nivar {
namespace {

/// Installations whose cashiers skip straight to the amount, or to the accept button.
NIVAR_QUIRK(shortcutFocus, "0244");
/// Installations whose dialog goes by another name, as it also takes purchase orders.
NIVAR_QUIRK(purchaseOrderDialog, "0379");

Table gridRows(const PaymentLines& lines) {
    Table rows({"cdetformpa", "cdocumento", "cnombbanca", "cdetalleli", "nmontoreci", "nmontoapli", "cnombtarje"});
    for (const PaymentLine& line : lines) {
        rows.add({line.cdetformpa, line.cdocumento, line.cnombbanca, line.cdetalleli, line.nmontoreci, line.nmontoapli,
                  line.cnombtarje});
    }
    return rows;
}

QString dialogName(const PaymentSplit& split) {
    return split.sale().at(purchaseOrderDialog) ? "fafppago4" : "fafppagos";
}

} // namespace

class PaymentDialog : public Form {
public:
    PaymentDialog(Workspace& workspace, PaymentSplit& split)
        : Form(workspace, dialogName(split), "FORMAS EN QUE SE PAGA LA FACTURA"), split_(split),
          draftFields_(*this, split.draft) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        onRefresh([this] { showState(); });
        setBody(Down{Across{Group("Forma en que se cobra la factura", entry()), Group("Totales", totals())}, payments(),
                     Buttons{comando("cmdBorrar", "&Borrar", [this] { removePayment(); })
                                 .icon("trash")
                                 .tip("Borrar")
                                 .skipsValidation(),
                             cancelar("Regresar").tip("Regresar")}});
        // Enter goes from the account straight to the amount; the search has its key.
        control("cmdbuscaco").setFocusPolicy(Qt::NoFocus);
        tint("nporcobrar", colours::danger);
        tint("nmontovuel", colours::success);
        // Tall enough for the credit page, so that the window keeps still while the cashier browses the forms.
        (*this)["nporcobrar"].box().parentWidget()->setMinimumHeight(318);
        begin();
    }

    /// Shows the split's sale from its start: the split is a new one for each sale.
    void begin() {
        // A list finds an item by the letters typed in a short while: those of the sale before start no word.
        for (QComboBox* list : findChildren<QComboBox*>())
            list->view()->keyboardSearch({});
        const CreditQuote& credit = split_.credit();
        (*this)["nnumepagos"].editor().setToolTip(credit.termIsAsked() ? "Ingrese el plazo que desea para la factura."
                                                                       : "");
        if (split_.correctingOnly())
            focusPage();
        else
            focusStart();
        // A credit that the sale brought back for its quote is noticed once the dialog stands on it: told before,
        // the notice would go to the window beneath.
        if (split_.requoted())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isVisible())
                        act([this] { tellRequoted(); });
                },
                Qt::QueuedConnection);
    }

    void openBelow(const QWidget& control) {
        adjustSize();
        const QRect screen = control.screen()->availableGeometry();
        const int left = control.window()->x() + 7;
        const int top = control.mapToGlobal(control.rect().bottomLeft()).y() + 25;
        const int titleBar = 40;
        move(std::max(screen.left(), std::min(left, screen.right() - width())),
             std::max(screen.top(), std::min(top, screen.bottom() - height() - titleBar)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched == focusWidget()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Queued, as what follows may show a box. Keys that waited while the dialog opened may reach the field
            // before that: what they typed is not proposed over.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                typedSinceArrival_.remove(watched->objectName());
                QMetaObject::invokeMethod(
                    this, [this, name = watched->objectName()] { arriveAt(name); }, Qt::QueuedConnection);
            }
        }
        // The window system may hand over several keys before the arrival runs, the cursor gone on by then.
        if (event->type() == QEvent::KeyPress && watched == focusWidget() && qobject_cast<QLineEdit*>(watched)) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty() && text.front().isPrint())
                typedSinceArrival_.insert(watched->objectName());
        }
        return Form::eventFilter(watched, event);
    }

private:
    Item entry() {
        const FieldSpec forms =
            draftFields_
                .list(
                    combos("ccodformpa", "Forma de Pago").width(34), &PaymentDraft::ccodformpa,
                    [this] { return split_.forms(); }, [this] { split_.choose(QString(split_.draft.ccodformpa)); })
                .onLeave([this] {
                    split_.resume();
                    takeShortcut();
                });
        Items rows = paymentPages(split_, draftFields_);
        rows.insert(rows.begin(), forms);
        return Down{Fields(rows), stretch(),
                    Buttons{comando("cmdGuardar", "Guardar", [this] { takePayment(); })
                                .icon("check-lg")
                                .tip("Guardar (F9)")
                                .key(Qt::Key_F9)
                                .primary()
                                .shownIf([this] { return split_.rule().has_value(); })}};
    }

    static Item totals() {
        const auto total = [](const QString& name, const QString& label, int points) {
            return numero(name, label, amountMask).readOnly().large(points).wide();
        };
        return Fields{total("nmontotota", "Total a Cobrar", 14), total("nmontopaga", "Total Pagado", 14),
                      total("nporcobrar", "Por Cobrar", 28), total("nmontovuel", "Vuelto", 28)};
    }

    static Item payments() {
        return cuadricula("grdPagos",
                          {{"cdetformpa", "Forma de Pago", 150},
                           {"cdocumento", "No. Documento", 115},
                           {"cnombbanca", "Institución Emisora", 140},
                           {"cdetalleli", "Línea de Crédito/Producto", 190},
                           {"nmontoreci", "Monto Recibido", 115, amountMask},
                           {"nmontoapli", "Monto Aplicado", 115, amountMask},
                           {"cnombtarje", "Tarjeta", 130}},
                          4);
    }

    /// By a style sheet, which a palette is not: the dialog takes the style of the window it opens over.
    void tint(const QString& field, QRgb colour) {
        (*this)[field].editor().setStyleSheet("color: " + QColor(colour).name());
    }

    void showState() {
        const SaleToPay& sale = split_.sale();
        draftFields_.show();
        (*this)["nmontotota"].set(sale.total());
        (*this)["nmontopaga"].set(calcular_totalpagado(sale.lines).applied);
        (*this)["nporcobrar"].set(sale.due());
        (*this)["nmontovuel"].set(split_.change());
        if (Table rows = gridRows(sale.lines); rows != control<Grid>("grdPagos").rows())
            control<Grid>("grdPagos").setRows(std::move(rows));
        if (split_.finished() && isVisible())
            accept();
    }

    void focusStart() {
        if (!takeShortcut())
            focus("ccodformpa");
    }

    bool takeShortcut() {
        const QString& form = split_.draft.ccodformpa;
        return split_.sale().at(shortcutFocus) && (form == "01" || form == "99") &&
               focus(form == "01" ? "nmontoreci" : "cmdGuardar");
    }

    void focusPage() {
        const auto first = std::ranges::find_if(
            fields(), [](const Field* field) { return field->isEditable() && field->name() != "ccodformpa"; });
        focus(first == fields().end() ? "cmdCancelar" : (*first)->name());
    }

    void arriveAt(const QString& name) {
        if (!isVisible())
            return;
        if (typedSinceArrival_.contains(name))
            return;
        if (name == "ccodformpa" && split_.correctingOnly())
            return reject();
        const bool deducting = name == "nmontoapli" && split_.rule() && split_.rule()->page == PaymentPage::Products;
        if (name == "nmontoreci" || name == "nmtoamorti" || deducting)
            act([this] { split_.proposeAmount(); });
    }

    void takePayment() {
        split_.accept();
        if (!split_.finished())
            focus("ccodformpa");
    }

    void removePayment() {
        const std::size_t before = split_.sale().lines.size();
        split_.remove(control<Grid>("grdPagos").currentRow());
        if (split_.sale().lines.size() < before && !split_.finished()) {
            // A sale that was paid showed no page: the form that the list shows is prepared for what is now due, so
            // that its amounts and its accept button stand without leaving the list first.
            if (!split_.rule())
                split_.resume();
            focus("ccodformpa");
        }
        tellRequoted();
    }

    /// Tells what became of a credit quoted again over the payments as they now stand.
    void tellRequoted() {
        const std::optional<RequotedCredit> requoted = split_.takeRequoted();
        if (!requoted)
            return;
        refresh();
        if (requoted->boxed)
            session.user.inform(requoted->text);
        else
            session.user.notice(requoted->text);
    }

    PaymentSplit& split_;
    /// The fields typed into since the cursor last arrived at each: no amount is proposed over what was typed.
    QSet<QString> typedSinceArrival_;
    DraftFields draftFields_;
};

PaymentWindow::PaymentWindow(Workspace& workspace)
    : workspace_(workspace), split_(std::make_unique<std::optional<PaymentSplit>>()) {}

PaymentWindow::~PaymentWindow() {
    delete dialog_.data();
}

PaymentResult PaymentWindow::collect(const PaymentRequest& request, const QWidget* below) {
    PaymentResult result{request.lines};
    guarded(workspace_.session, [&] {
        // The sale before is gone, with its rules; the dialog keeps its controls only, and shows this one's.
        try {
            split_->emplace(workspace_.session, request);
        } catch (...) {
            delete dialog_.data();
            throw;
        }
        PaymentSplit& split = **split_;
        split.showCollections = [this, &split, &request] {
            fafpmensge(workspace_, request.cidasociad, request.cnombrecli, customerDebts(split.sale()));
        };
        split.start();
        if (!split.finished()) {
            if (dialog_ && dialog_->objectName() != dialogName(split))
                delete dialog_.data();
            if (dialog_)
                dialog_->begin();
            else
                dialog_ = new PaymentDialog(workspace_, split);
            if (below)
                dialog_->openBelow(*below);
            dialog_->showModal();
        }
        result = split.result();
    });
    return result;
}

PaymentResult fafppagos(Workspace& workspace, const PaymentRequest& request, const QWidget* below) {
    return PaymentWindow(workspace).collect(request, below);
}

} // namespace nivar
