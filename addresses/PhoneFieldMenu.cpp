#include "addresses/PhoneFieldMenu.h"

#include "widgets/UiText.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

namespace orvita {

void AddDialAction(QLineEdit& field, std::function<void()> dial) {
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&field, &QLineEdit::customContextMenuRequested, &field,
                     [&field, dial = std::move(dial)](const QPoint& at) {
                         QMenu* menu = field.createStandardContextMenu();
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addSeparator();
                         QAction* action = menu->addAction(uiText("Diese Nummer &w\xE4hlen"));
                         action->setObjectName(QStringLiteral("dialThisNumber"));
                         action->setEnabled(!field.text().trimmed().isEmpty());
                         QObject::connect(action, &QAction::triggered, &field, dial);
                         menu->popup(field.mapToGlobal(at));
                     });
}

} // namespace orvita
