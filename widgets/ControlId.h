#pragma once

// Controls of the .ui dialogs carry their number as the dynamic property
// "controlId"; code and tests find them by it.

#include <QVariant>
#include <QWidget>

namespace orvita {

inline constexpr const char* ControlIdProperty = "controlId";

template <typename T = QWidget> T* findControl(const QWidget& parent, int id) {
    for (T* child : parent.findChildren<T*>())
        if (child->property(ControlIdProperty).toInt() == id && child->property(ControlIdProperty).isValid())
            return child;
    return nullptr;
}

} // namespace orvita
