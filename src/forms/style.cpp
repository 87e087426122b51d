/*
 * Gives the application one look and supplies the helpers that adjust single widgets to it.
 * applyStyle sets the style, font, palette and style sheet on the application object, so that
 * object must exist first. An icon is read from disk as SVG text once, then drawn by its engine on
 * demand at the size, screen ratio and state that a paint asks for. The button helper relies on
 * how that engine places its picture in a wide box.
 */
#include "forms/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QKeySequence>
#include <QMap>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>

namespace nivar {
namespace {

// Focus thickens a push button's border from 1 to 2 pixels and takes one off its padding, so the
// button keeps its size: 1 + 12 and 2 + 11 both make 13 at each side. The selectors on primary and
// role match dynamic properties, which Qt reads when it polishes a widget: one changed later needs
// the widget polished again.
const char* const styleSheet = R"(
    QGroupBox { font-weight: 600; border: 1px solid #d3dae2; border-radius: 5px; background: #fbfcfd;
                margin-top: 20px; }
    QGroupBox::title { subcontrol-origin: margin; left: 2px; top: 1px; color: #1d5c96; }
    QPushButton { padding: 5px 12px; border: 1px solid #b9c3ce; border-radius: 4px; background: white; }
    QPushButton:hover { background: #e8f0f8; }
    QPushButton:focus { border: 2px solid #1d5c96; padding: 4px 11px; outline: none; }
    QPushButton:pressed { background: #d3e2f1; }
    QPushButton:disabled { color: #8b97a3; background: #f0f2f5; border-color: #d8dee5; }
    QPushButton[primary="true"]:enabled { background: #1d5c96; border-color: #174a79; color: white; font-weight: 600; }
    QPushButton[primary="true"]:focus { border-color: #f2b134; }
    QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
    QDialogButtonBox QPushButton { min-width: 56px; }
    QTableView { border: 1px solid #c5ced8; gridline-color: #e6eaef; }
    QTableView:focus { border: 2px solid #1d5c96; }
    QHeaderView::section { background: #27496d; color: white; font-weight: 600; padding: 4px 6px; border: none;
                           border-right: 1px solid #3f6187; }
    #barra { background: white; border-bottom: 1px solid #d3dae2; }
    QLabel[role="hint"] { color: #566573; }
    QLabel[role="badge"] { background: #fdf0d2; color: #6b4a00; border-radius: 4px; padding: 3px 10px; font-weight: 600; }
    QLabel[role="notice"] { background: #1c2733; color: white; padding: 9px 16px; font-size: 11pt; }
)";

/// Draws a one-colour SVG at whatever size is asked, grey when disabled.
class TintedIcon : public QIconEngine {
public:
    TintedIcon(QByteArray svg, QRgb colour) : svg_(std::move(svg)), colour_(colour) {}

    /// In a box wider than tall the picture keeps to the left, and the rest is the gap before a caption.
    void paint(QPainter* painter, const QRect& area, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(area.width(), area.height());
        // On a scaled screen the picture is drawn in device pixels to stay sharp: a side of 16 at
        // a ratio of 1.25 asks for 20.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(QRect(area.left(), area.top() + (area.height() - side) / 2, side, side),
                            picture(int(std::ceil(side * ratio)), ratio, mode == QIcon::Disabled));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, picture.rect(), mode, state);
        return picture;
    }
    QIconEngine* clone() const override { return new TintedIcon(svg_, colour_); }

private:
    /// Drawn once for each size and state: a window paints its buttons' pictures over and over.
    QPixmap picture(int pixels, qreal ratio, bool disabled) {
        // The colour needs no place in the key, as it is fixed for each engine. An enabled picture
        // of 32 pixels is kept under "32/0", a disabled one under "32/1".
        const QString key = QString("%1/%2").arg(pixels).arg(disabled);
        if (const auto found = drawn_.constFind(key); found != drawn_.cend())
            return *found;
        QPixmap picture(pixels, pixels);
        picture.fill(Qt::transparent);
        const QColor colour(disabled ? 0xa9b3bd : colour_);
        // The replacement works on a copy, so that svg_ keeps its "currentColor" for the next size
        // or state.
        QSvgRenderer renderer(QByteArray(svg_).replace("currentColor", colour.name().toLatin1()));
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        QPainter painter(&picture);
        renderer.render(&painter, picture.rect());
        // Painting must end before the pixmap is changed and shared with the cache.
        painter.end();
        picture.setDevicePixelRatio(ratio);
        return drawn_.insert(key, picture).value();
    }

    QByteArray svg_;
    QRgb colour_;
    QHash<QString, QPixmap> drawn_;
};

} // namespace

void applyStyle() {
    QApplication::setStyle("Fusion");
    QApplication::setFont(QFont("Roboto", 10));

    // This constructor derives a whole palette from the button and window colours, so the single
    // roles are set after it.
    QPalette palette(QColor(0xf7f8fa), QColor(0xf2f4f7));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Without a group, setColor writes to all of them, the disabled one included, so the
        // disabled colour has to follow.
        palette.setColor(role, QColor(colours::text));
        palette.setColor(QPalette::Disabled, role, QColor(0x8b97a3));
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf6f8fb));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xeaeef3));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0xdde3ea));
    palette.setColor(QPalette::Highlight, QColor(0x2f77b8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(palette);
    qApp->setStyleSheet(styleSheet);
}

QIcon icon(const QString& name, QRgb colour) {
    QFile file("/usr/share/bootstrap-icons/svg/" + name + ".svg");
    // A file that cannot be opened gives a null icon and no error. Otherwise the QIcon owns the
    // engine.
    return file.open(QFile::ReadOnly) ? QIcon(new TintedIcon(file.readAll(), colour)) : QIcon();
}

void setButtonIcon(QAbstractButton& button, const QIcon& picture) {
    // Qt leaves a fixed 4 pixels between a push button's icon and its text: too tight for these pictures.
    constexpr int side = 16, gap = 5;
    button.setIcon(picture);
    // With a caption the box is 21 by 16: the engine draws a 16-pixel square at its left and
    // leaves 5 blank. The caption is read now, so set it before the icon.
    button.setIconSize(button.text().isEmpty() ? QSize(side, side) : QSize(side + gap, side));
}

QString keyText(const QKeySequence& key) {
    static const QMap<QKeySequence, QString> shortNames{
        {Qt::Key_Insert, "Ins"}, {Qt::Key_Delete, "Supr"}, {Qt::Key_Escape, "Esc"}, {Qt::Key_Home, "Inicio"},
        {Qt::Key_End, "Fin"},    {Qt::Key_Left, "←"},      {Qt::Key_Right, "→"}};
    // The whole sequence is looked up, so a short name serves only a key without modifiers; others
    // get Qt's untranslated text.
    return shortNames.value(key, key.toString(QKeySequence::PortableText));
}

void keepLegible(QWidget& widget) {
    QPalette palette = widget.palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x34414e));
    widget.setPalette(palette);
}

void setPointSize(QWidget& widget, int points, bool bold) {
    QFont font = widget.font();
    font.setPointSize(points);
    // Bold is set either way: leaving the argument out clears a bold that the widget had.
    font.setBold(bold);
    widget.setFont(font);
}

} // namespace nivar
