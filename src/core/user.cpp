/*
 * Stands between a session and its interface and keeps boxes out of transactions. Messages and the
 * program's end go to the connection, to run outside a transaction; questions and prompts must
 * first pass requireNoTransaction.
 */
#include "core/user.h"

#include "db/connection.h"

namespace nivar {

void User::tell(const Message& message) {
    // Captured by value, because a held-back message is shown after the caller's own has gone.
    db_.outsideTransaction([this, message] { interface_.tell(message); });
}

Answer User::ask(const Question& question) {
    requireNoTransaction();
    return interface_.ask(question);
}

bool User::confirm(const QString& text, const QString& title, Answer preselected) {
    return ask({{text, Icon::Question, title}, preselected}) == Answer::Yes;
}

std::optional<QString> User::input(const Prompt& prompt) {
    requireNoTransaction();
    return interface_.input(prompt);
}

void User::endProgram() {
    db_.outsideTransaction([this] { interface_.endProgram(); });
}

void User::requireNoTransaction() const {
    // A report's reading moment ends before the question; its next read takes a new one.
    db_.endMoment();
    if (db_.inTransaction())
        throw std::logic_error("No se puede preguntar al usuario durante una transacción.");
}

} // namespace nivar
