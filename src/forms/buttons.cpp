/*
 * Turns button descriptions into push buttons on a form. Each modifier copies the description,
 * changes one member and returns the copy, so calls chain and the original stays as it was. No
 * widget exists until the Item made from a description is run with a form: then the button is
 * built, its click and its key are tied to the same action, and its conditions are asked on the
 * form's refreshes.
 */
#include "forms/form.h"
#include "forms/style.h"

#include <QPushButton>

namespace nivar {
namespace {

template <typename Member, typename NewValue>
ButtonSpec changed(ButtonSpec button, Member ButtonSpec::*member, const NewValue& value) {
    button.*member = value;
    return button;
}

QPushButton* build(Form& form, const ButtonSpec& spec) {
    const QString key = spec.shortcut.isEmpty() ? QString() : " (" + keyText(spec.shortcut) + ')';
    // A browse button with a picture shows the picture alone; its tip says what it does.
    const bool pictureOnly = spec.caption.isEmpty() || (spec.caption == "..." && !spec.iconName.isEmpty());
    auto* button = new QPushButton(pictureOnly ? QString() : spec.caption + key, &form);
    button->setObjectName(spec.name);
    button->setToolTip(spec.caption.isEmpty() ? spec.tipText + key : spec.tipText);
    // Qt lets Enter press an auto-default button of a dialog; without this, Enter could set off a
    // button instead of what the form binds to it.
    button->setAutoDefault(false);
    // A click leaves the focus, and so the half-typed field, where it is.
    button->setFocusPolicy(Qt::TabFocus);
    button->setProperty("primary", spec.isPrimary);
    if (!spec.iconName.isEmpty())
        setButtonIcon(*button, icon(spec.iconName, spec.isPrimary ? 0xffffff : colours::accent));
    return button;
}

} // namespace

ButtonSpec ButtonSpec::icon(const QString& name) const {
    return changed(*this, &ButtonSpec::iconName, name);
}

ButtonSpec ButtonSpec::tip(const QString& text) const {
    return changed(*this, &ButtonSpec::tipText, text);
}

ButtonSpec ButtonSpec::key(const QKeySequence& key) const {
    return changed(*this, &ButtonSpec::shortcut, key);
}

ButtonSpec ButtonSpec::primary() const {
    return changed(*this, &ButtonSpec::isPrimary, true);
}

ButtonSpec ButtonSpec::skipsValidation() const {
    return changed(*this, &ButtonSpec::commitsField, false);
}

ButtonSpec ButtonSpec::commitsFieldFirst() const {
    return changed(*this, &ButtonSpec::commitsField, true);
}

ButtonSpec ButtonSpec::enabledIf(Condition condition) const {
    return changed(*this, &ButtonSpec::enabled, condition);
}

ButtonSpec ButtonSpec::shownIf(Condition condition) const {
    return changed(*this, &ButtonSpec::shown, condition);
}

ButtonSpec comando(const QString& name, const QString& caption, Action action) {
    return {.name = name, .caption = caption, .action = std::move(action)};
}

ButtonSpec cancelar(const QString& caption) {
    const Action close = [](Form& form) { form.reject(); };
    // Without a caption the button is its picture, and its tooltip names the key, as any picture's does.
    if (caption.isEmpty())
        return comando("cmdCancelar", "", close).icon("x-lg").key(Qt::Key_Escape).tip("Salir").skipsValidation();
    // The key is written into the caption and not set with key(), since build() would add its name
    // to the caption a second time.
    return comando("cmdCancelar", caption + " (Esc)", close).icon("x-lg").skipsValidation();
}

Item::Item(const ButtonSpec& spec)
    : Item([spec](Form& form) {
          QPushButton* button = build(form, spec);
          // The description is captured by value, as the caller's may be gone by the time of a
          // click. The field is committed inside the same act and before the action, so anything
          // thrown there keeps the action from running.
          QObject::connect(button, &QPushButton::clicked, &form, [&form, spec] {
              form.act([&] {
                  if (spec.commitsField)
                      form.commitField();
                  spec.action(form);
              });
          });
          if (!spec.shortcut.isEmpty()) {
              // A disabled button's key does nothing: it neither presses it nor reaches the focused field.
              form.bind({spec.shortcut, spec.action, [&form, button] { return button->isVisibleTo(&form); },
                         spec.commitsField, [button](Form&) { return !button->isEnabled(); }});
          }
          if (spec.enabled)
              form.onRefresh([&form, button, enabled = spec.enabled] { button->setEnabled(enabled(form)); });
          if (spec.shown)
              form.onRefresh([&form, button, shown = spec.shown] { button->setVisible(shown(form)); });
          return Placed{button};
      }) {}

} // namespace nivar
