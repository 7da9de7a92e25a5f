#include "frame/QtUserInteraction.h"

#include "frame/DesktopOpener.h"
#include "frame/DirectoryDialog.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QUrl>

namespace orvita {
namespace {

// Without an owner the box belongs to the window that has the focus, as the
// old message boxes did.
QWidget* ownerWidget(void* owner) {
    if (owner)
        return static_cast<QWidget*>(owner);
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    }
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

// CR LF, LF CR, and a CR or LF alone are one line break each; the texts
// carry all four.
QString QtUserInteraction::shownText(const std::string& text) {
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
        const QChar partner = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < in.size() && in[i + 1] == partner)
            ++i;
    }
    return out;
}

std::unique_ptr<QMessageBox> QtUserInteraction::buildMessageBox(const MessageRequest& request, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(qtIcon(request.icon), uiText(request.caption), shownText(request.text),
                                             qtButtons(request.buttons), owner);
    // Texts carry field names, paths and table contents: never markup.
    box->setTextFormat(Qt::PlainText);
    // The box sizes itself by its text; a short text under a long caption
    // would have the caption cut. Title bars are often bold, and their icon
    // and buttons take room too.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 130;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    return box;
}

MessageAnswer QtUserInteraction::answerFor(int button, MessageButtons buttons) {
    switch (button) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: break;
    }
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

MessageAnswer QtUserInteraction::showMessage(const MessageRequest& request) {
    const auto box = buildMessageBox(request, ownerWidget(request.owner));
    return answerFor(box->exec(), request.buttons);
}

std::string QtUserInteraction::chooseDirectory(const std::string& caption, const std::string& startDirectory,
                                               void* owner) {
    DirectoryDialog dialog(ownerWidget(owner), pathText(startDirectory));
    if (!caption.empty())
        dialog.setWindowTitle(uiText(caption));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return pathBytes(dialog.chosenDirectory());
}

std::string QtUserInteraction::chooseOpenFile(const std::string& caption, const std::string& startDirectory,
                                              const std::string& filter, void* owner) {
    return pathBytes(
        QFileDialog::getOpenFileName(ownerWidget(owner), uiText(caption), pathText(startDirectory), uiText(filter)));
}

std::string QtUserInteraction::chooseSaveFile(const std::string& caption, const std::string& startName,
                                              const std::string& filter, void* owner) {
    return pathBytes(
        QFileDialog::getSaveFileName(ownerWidget(owner), uiText(caption), pathText(startName), uiText(filter)));
}

bool QtUserInteraction::chooseFont(FontChoice& font, void* owner) {
    QFont initial(uiText(font.faceName), font.pointSize, font.bold ? QFont::Bold : QFont::Normal, font.italic);
    initial.setUnderline(font.underline);
    initial.setStrikeOut(font.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, ownerWidget(owner));
    if (!ok)
        return false;
    std::string face;
    if (!fromUiText(chosen.family(), face))
        face = font.faceName;
    font.faceName = face;
    font.pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : font.pointSize;
    font.bold = chosen.weight() >= QFont::Bold;
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    return true;
}

bool QtUserInteraction::openDocument(const std::string& path) {
    // An absolute path: never taken for an option of the opener.
    return OpenWithDesktop(QFileInfo(pathText(path)).absoluteFilePath());
}

bool QtUserInteraction::openUrl(const std::string& url) {
    const QUrl checked(QString::fromLatin1(url), QUrl::StrictMode);
    return checked.isValid() && OpenWithDesktop(checked.toString(QUrl::FullyEncoded));
}

void QtUserInteraction::beep() { QApplication::beep(); }

} // namespace orvita
