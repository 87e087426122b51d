#pragma once

#include "forms/layout.h"

#include <QWidget>

namespace nivar {

/// Two lists, of available and of chosen items, between which the user moves items by buttons, Enter, a double
/// click or dragging.
class ListMover : public QWidget {
public:
    enum class Kind {
        /// `listadragdrop`: both lists are kept in the order of their codes.
        Sorted,
        /// `moverlists`: the user can reorder the chosen items, and nothing moves until it is enabled.
        Ordered,
    };
    enum class Direction { Add, Remove };

    struct Entry {
        QString code;
        QString text;
        bool operator==(const Entry&) const = default;
    };
    using Entries = std::vector<Entry>;

    ListMover(Form& form, const QString& availableTitle, const QString& chosenTitle, Kind kind = Kind::Sorted);

    /// Fills the available list, and the chosen one with what has been chosen before. No hook runs.
    void setAvailable(const Entries& entries, const Entries& chosen = {});
    Entries available() const;
    Entries chosen() const;

    /// Allows or forbids moving.
    void habilitar(bool allowed);
    /// Moves the selected items.
    void adduno(Direction direction);
    /// Moves all the items.
    void addtodos(Direction direction);

    /// Before each item joins or leaves the chosen list. A Refusal leaves it, and those after it, where they are.
    std::function<void(const Entry&)> onAdd, onRemove;
    /// After each item has moved.
    Action onChange;

private:
    class List;
    List& source(Direction direction) const { return direction == Direction::Add ? *available_ : *chosen_; }
    void move(Direction direction, bool all);

    Form& form_;
    List* available_;
    List* chosen_;
    QWidget* buttons_;
};

} // namespace nivar
