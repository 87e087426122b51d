#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <vector>

class QWidget;

namespace nivar {

/// Keys that the window system still sends to a window of ours that has just closed reach the window that the focus
/// went back to, in the order typed, and are not dropped.
///
/// A dialog's window is unmapped, and often destroyed, while keys typed at a scanner's speed are already on their way
/// to it: the X server addresses a key to the window that has its focus when the key is typed, and the focus leaves
/// the dialog only once the server has taken the unmap. Qt drops a key addressed to a window that it no longer knows,
/// and hands one addressed to a hidden window to that hidden window. Such a key is addressed here, before Qt reads it,
/// to the window that has the focus now, or to the window that the closed one stood over; `TypeAhead` then sees it as
/// any other key (the dialog that now blocks that window takes it, a window still acting has it wait). A key that the
/// server sent to no window of ours, the focus having gone back to the desktop for a moment, never reaches the program
/// and cannot be kept: a dialog that closes hands the focus over first.
class OrphanKeys : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    /// Keeps the keys of the window system from here on, for the life of the application.
    static void watch();
    /// Gives the window system's focus to the window that the dialog stands over (or `beneath`), before the dialog
    /// closes: the keys typed from then on go there, and none to the desktop while the window manager moves the focus.
    static void handOver(const QWidget& closing, const QWidget* beneath = nullptr);

    /// The window that a key addressed to the window system's window `addressed` goes to: that window while it is
    /// shown; else the window that has the focus, the modal or active window, or the window that the closed one stood
    /// over; none when no window of ours is shown to take it.
    QWindow* destination(WId addressed);
    /// The same for a key that Qt has read already, addressed to that window of ours, which may have closed while
    /// the key waited in Qt's own queue behind the key that closed it.
    static QWindow* destination(QWindow* addressed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    /// The window that takes the keys of a window that no longer does (`addressed` its id, 0 where it has none).
    QWindow* taker(const QWindow* window, WId addressed) const;

    /// Remembers the window that the shown window stands over.
    void remember(WId id);

    /// The windows that had the focus or keys lately, with the window that each stood over.
    struct Seen {
        WId window;
        QPointer<QWindow> over;
    };
    std::vector<Seen> seen_;
};

} // namespace nivar
