/*
 * Adds one entry of its own to a line edit's standard context menu. Each function switches the
 * field to a custom menu and builds that menu afresh at every request, so the entry reflects the
 * field's content at that moment. Both functions install their own handler, so a field should get
 * only one of them; with both, a single request would open two menus.
 */
#include "addresses/PhoneFieldMenu.h"

#include "widgets/UiText.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

namespace orvita {

void AddDialAction(QLineEdit& field, std::function<void()> dial) {
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    // The field is also the connection's context object, so the handler and its captured reference
    // go when the field does.
    QObject::connect(&field, &QLineEdit::customContextMenuRequested, &field,
                     [&field, dial = std::move(dial)](const QPoint& at) {
                         QMenu* menu = field.createStandardContextMenu();
                         // popup() returns at once, so the menu has to delete itself when it
                         // closes.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addSeparator();
                         QAction* action = menu->addAction(uiText("Diese Nummer &w\xE4hlen"));
                         action->setObjectName(QStringLiteral("dialThisNumber"));
                         action->setEnabled(!field.text().trimmed().isEmpty());
                         QObject::connect(action, &QAction::triggered, &field, dial);
                         menu->popup(field.mapToGlobal(at));
                     });
}

void AddLinkAction(QLineEdit& field, std::function<QString()> text, std::function<void()> open) {
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&field, &QLineEdit::customContextMenuRequested, &field,
                     [&field, text = std::move(text), open = std::move(open)](const QPoint& at) {
                         QMenu* menu = field.createStandardContextMenu();
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         // The caption is asked for at each opening; an empty one leaves the
                         // standard menu without separator or entry.
                         if (const QString caption = text(); !caption.isEmpty()) {
                             menu->addSeparator();
                             QAction* action = menu->addAction(caption);
                             action->setObjectName(QStringLiteral("openLink"));
                             action->setEnabled(!field.text().trimmed().isEmpty());
                             QObject::connect(action, &QAction::triggered, &field, open);
                         }
                         menu->popup(field.mapToGlobal(at));
                     });
}

} // namespace orvita
