// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/MessageBoxes.h"

#include "widgets/UiText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace orvita {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    }
    // Reached just by a value outside the enumeration, which a cast can produce; qtButtons ends
    // the same way with a lone Ok.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

// The texts carry all four kinds of line break.
QString MessageBoxText(const std::string& text) {
    const QString in = uiText(text);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        out += u'\n';
        // A CR takes a following LF with it and an LF a following CR, while two equal characters
        // stay two breaks. CR LF LF gives two: the pair at 0 moves i on to 2, and the LF there has
        // no partner.
        const QChar partner = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < in.size() && in[i + 1] == partner)
            ++i;
    }
    return out;
}

QWidget* OwnerWindow(void* owner) {
    // The pointer must have been a QWidget* when it became void*, since static_cast cannot check
    // or adjust it. With no owner and no active window the result is null, and the box gets no
    // parent.
    if (owner)
        return static_cast<QWidget*>(owner);
    return QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(qtIcon(request.icon), uiText(request.caption),
                                             MessageBoxText(request.text), qtButtons(request.buttons), owner);
    // Texts carry field names, paths and table contents: never markup.
    box->setTextFormat(Qt::PlainText);
    // button() gives null for a button the request did not ask for, so a label of its own takes
    // effect just where the button exists; an empty one keeps the standard text.
    if (QAbstractButton* yes = box->button(QMessageBox::Yes); yes && !request.yesText.empty())
        yes->setText(uiText(request.yesText));
    if (QAbstractButton* no = box->button(QMessageBox::No); no && !request.noText.empty())
        no->setText(uiText(request.noText));
    // The box sizes itself by its text; a short text under a long caption
    // would have the caption cut. Title bars are often bold, and their icon
    // and buttons take room too.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 130;
    // A spacer of height 0 in a new last row, across all columns, forces the minimum width. A
    // caption 200 pixels wide in bold asks for 330. The layout owns the spacer once it is added.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    return box;
}

MessageAnswer MessageBoxAnswer(int button, MessageButtons buttons) {
    // Cancel has no case here: it goes on to the second switch, whose default gives Cancel for the
    // two button sets that contain it.
    switch (button) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: break;
    }
    // Escape or the window's close button: the safe answer.
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

MessageAnswer ShowMessageBox(const MessageRequest& request) {
    const auto box = BuildMessageBox(request, OwnerWindow(request.owner));
    // exec() runs its own event loop until the box closes and returns the standard button as an
    // int, the form MessageBoxAnswer compares.
    return MessageBoxAnswer(box->exec(), request.buttons);
}

} // namespace orvita
